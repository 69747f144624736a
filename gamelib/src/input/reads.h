#pragma once

namespace gamelib {

// Runs the steps every public input read starts with. Returns false when the
// read must return *setupResult instead (input was set up lazily).
bool PrepareInputRead(int* setupResult);

}  // namespace gamelib
