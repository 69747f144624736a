/*
 * Reads files whole and checks whether they exist. Strips the leading digits-and-colon stamp from
 * each log line, and turns the library's log on inside a given folder.
 */
#include "log_capture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/log.h"

namespace testsupport {

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string WithoutStamps(const std::string& log) {
  std::string out;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    end = end == std::string::npos ? log.size() : end + 1;
    size_t digits = at;
    while (digits < end && log[digits] >= '0' && log[digits] <= '9') digits++;
    // The stamp is dropped only when one or more digits are followed directly by a colon. For
    // example, "12:abc\r\n" becomes "abc\r\n", while "abc:" and ":x" stay as they are.
    if (digits > at && digits < end && log[digits] == ':') at = digits + 1;
    out.append(log, at, end - at);
    at = end;
  }
  return out;
}

void PrepareTestLog(const std::string& dir) {
  gamelib::SetLogEnabled(true);
  gamelib::PrepareLogFile(dir);
}

}  // namespace testsupport
