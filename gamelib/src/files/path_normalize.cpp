/*
 * Builds a NormalizedPath by applying the current directory's components and then the caller's,
 * skipping each "." and removing the last component for each "..". Builder keeps original, key and
 * componentEnds in step. The lowest depth the caller's components reach marks where the caller's
 * own part begins.
 */
#include "files/path_normalize.h"

#include <cstring>

#include "files/host_path.h"

namespace gamelib {
namespace {

struct Builder {
  NormalizedPath& out;

  void Push(const std::string& component) {
    out.original += '\\';
    out.original += component;
    out.key += '\\';
    for (size_t i = 0; i < component.size(); i++) {
      char c = component[i];
      // A Shift-JIS pair is copied as it is, so a trail byte in the a-z range is not upper-cased
      // and both strings keep equal lengths.
      if (KeepsNextByte(static_cast<uint8_t>(c)) && i + 1 < component.size()) {
        out.key += c;
        out.key += component[++i];
        continue;
      }
      out.key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    out.componentEnds.push_back(out.original.size());
  }

  void Pop() {
    // ".." at the root does nothing.
    if (out.componentEnds.empty()) return;
    out.componentEnds.pop_back();
    const size_t end = out.componentEnds.empty() ? 0 : out.componentEnds.back();
    out.original.resize(end);
    out.key.resize(end);
  }
};

// Splits text into components (Shift-JIS aware) and applies them; false when
// an empty component ended the text early.
bool Apply(const char* text, Builder& builder, size_t* lowestDepth) {
  const size_t length = std::strlen(text);
  size_t i = 0;
  while (i < length) {
    std::string component;
    while (i < length && !IsPathSeparator(text[i])) {
      if (KeepsNextByte(static_cast<uint8_t>(text[i])) && i + 1 < length) component += text[i++];
      component += text[i++];
    }
    // A doubled separator, as in a\\b, stops the path after "a"; a single trailing separator just
    // ends the loop.
    if (component.empty()) return false;
    if (i < length) i++;  // the separator
    if (component == "..") {
      builder.Pop();
    } else if (component != ".") {
      builder.Push(component);
    }
    // With current directory "\work\game" and path "..\data", the ".." drops the depth to 1, so
    // firstOwnComponent is 1 and only "work" counts as the current directory's.
    if (lowestDepth && builder.out.componentEnds.size() < *lowestDepth) *lowestDepth = builder.out.componentEnds.size();
  }
  return true;
}

bool HasDrive(const char* path) {
  const char letter = static_cast<char>(path[0] | 0x20);
  return letter >= 'a' && letter <= 'z' && path[1] == ':';
}

}  // namespace

NormalizedPath NormalizePath(const char* path, const char* currentDirectory) {
  NormalizedPath result;
  Builder builder{result};
  if (HasDrive(path)) path += 2;
  const bool absolute = IsPathSeparator(path[0]);
  if (absolute) {
    path++;
  } else {
    const char* cwd = currentDirectory;
    if (HasDrive(cwd)) cwd += 2;
    while (IsPathSeparator(*cwd)) cwd++;
    Apply(cwd, builder, nullptr);
  }
  size_t lowest = result.componentEnds.size();
  Apply(path, builder, &lowest);
  result.firstOwnComponent = lowest;
  return result;
}

}  // namespace gamelib
