/*
 * Prints a note line and, when the environment variable names a file, appends the line to it.
 */
#include "summary_note.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace testsupport {

void NoteForSummary(const std::string& line) {
  std::printf("%s\n", line.c_str());
  const char* notes = std::getenv("ZUMBAT_TEST_NOTES");
  if (notes == nullptr || *notes == '\0') return;
  std::ofstream(notes, std::ios::app) << line << "\n";
}

}  // namespace testsupport
