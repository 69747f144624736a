// Prints every text of the text tables, one a line: its qualified name, a
// space and its bytes in hex, as this build's compiler stored them.
#include <cstddef>
#include <cstdio>

#include "text_headers.inc"

namespace {

struct Entry {
  const char* name;
  const char* text;
  size_t size;
};

#define TABLE_TEXT(name) {#name, name, sizeof(name) - 1},
constexpr Entry kEntries[] = {
#include "text_entries.inc"
};
#undef TABLE_TEXT

}  // namespace

int main() {
  for (const Entry& e : kEntries) {
    std::printf("%s ", e.name);
    for (size_t i = 0; i < e.size; ++i) std::printf("%02x", static_cast<unsigned char>(e.text[i]));
    std::printf("\n");
  }
  return 0;
}
