// Whether a font file has a character, for a host that picks fallback faces
// among files of its own. Each face is opened once and kept.
#include <map>
#include <mutex>
#include <utility>

#include "freetype/ft_glyphs.h"

namespace platform {

bool FontFileHas(const std::string& file, int index, uint32_t codePoint) {
  static std::mutex mutex;
  static FT_Library library = nullptr;
  static std::map<std::pair<std::string, int>, FT_Face> faces;
  std::lock_guard<std::mutex> lock(mutex);
  if (!library && FT_Init_FreeType(&library) != 0) return false;
  auto [it, added] = faces.try_emplace({file, index}, nullptr);
  if (added && FT_New_Face(library, file.c_str(), index, &it->second) != 0) it->second = nullptr;
  return it->second && FT_Get_Char_Index(it->second, codePoint) != 0;
}

}  // namespace platform
