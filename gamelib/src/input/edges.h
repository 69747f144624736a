// What went down and up between two frames, from what was held at each
// frame's end and what went down and came up again within it.
#pragma once

namespace gamelib {

// One frame's look at a set of keys or buttons (a bit set or a mask).
template <typename Bits>
struct Seen {
  Bits held{};  // held as the frame ended
  Bits taps{};  // went down within the frame and were up again at its end
};

// A tap counts as a press in its own frame and as a release in the next, so
// that a press shorter than a frame is neither lost nor seen twice.
template <typename Bits>
Bits WentDown(const Seen<Bits>& before, const Seen<Bits>& now) {
  return (now.held & ~before.held) | now.taps;
}

template <typename Bits>
Bits WentUp(const Seen<Bits>& before, const Seen<Bits>& now) {
  return (before.held & ~now.held) | before.taps;
}

}  // namespace gamelib
