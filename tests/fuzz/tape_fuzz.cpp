// Tapes of any text: reading one never crashes, and a tape read once reads
// back from its own writing as the same tape.
#include <cstdlib>
#include <string>

#include "replay/tape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::Tape tape;
  std::string error;
  if (!tape.Parse(text, &error)) return 0;
  const std::string written = tape.Format();
  platform::Tape again;
  if (!again.Parse(written, &error) || again.Format() != written) std::abort();
  return 0;
}
