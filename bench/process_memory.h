// The memory figures of the memory benchmarks: the process's own resident
// sizes, and a measurement run in a child process of its own, so that one
// row's peak is not another's.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <type_traits>

namespace benchmemory {

// Kilobytes from a line of /proc/self/status ("VmRSS:", "VmHWM:", "RssAnon:").
inline double StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field));
  }
  return 0;
}

// Puts the high-water mark (VmHWM) back to what the process holds now.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// What measure() gives when it runs in a child process; a Row{} when the
// child fails.
template <typename Row, typename Measure>
Row InChild(Measure measure) {
  static_assert(std::is_trivially_copyable_v<Row>);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    const Row row = measure();
    if (write(pipeFds[1], &row, sizeof row) != sizeof row) _exit(1);
    _exit(0);
  }
  close(pipeFds[1]);
  Row row;
  if (read(pipeFds[0], &row, sizeof row) != sizeof row) row = {};
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  return row;
}

}  // namespace benchmemory
