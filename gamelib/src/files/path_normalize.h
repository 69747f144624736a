// Absolute, comparable forms of the paths the archive-aware table is given.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gamelib {

struct NormalizedPath {
  // "\work\game\data\gfx\back.png": backslash separated, no drive, "."
  // and ".." resolved. original keeps the letters' case for the host; key has
  // ASCII letters upper-cased for comparison. Both have the same length.
  std::string original;
  std::string key;
  // End offset of each component in the strings above.
  std::vector<size_t> componentEnds;
  // Components before this index come from the current directory and were
  // never named by the caller's path: no archive is looked for there.
  size_t firstOwnComponent = 0;
};

// Resolves path against currentDirectory (itself absolute, either separator).
// A leading separator starts at the root; "X:" followed by a separator
// starts at the root as well (the host has a single tree). An empty component
// ends the path there.
NormalizedPath NormalizePath(const char* path, const char* currentDirectory);

}  // namespace gamelib
