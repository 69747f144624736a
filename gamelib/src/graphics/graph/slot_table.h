// A fixed table of records indexed by handle: live count, high-water mark
// (one past the highest slot in use) and the kind's id counter.
#pragma once

#include "core/handles.h"

namespace gamelib {

template <typename Record, int Size, HandleKind Kind>
struct SlotTable {
  Record* slots[Size];
  int count;
  int highWater;

  // A new record takes the slot at the high-water mark; only a table whose
  // mark reached the end is searched from the start. -1 when full.
  int TakeSlot() const {
    if (count >= Size) return -1;
    if (highWater < Size) return highWater;
    for (int i = 0; i < Size; ++i) {
      if (!slots[i]) return i;
    }
    return -1;
  }

  void Place(int index, Record* record) {
    slots[index] = record;
    ++count;
    if (index >= highWater) highWater = index + 1;
  }

  void Remove(int index) {
    slots[index] = nullptr;
    --count;
    if (index + 1 == highWater) {
      int top = index;
      while (top > 0 && !slots[top - 1]) --top;
      highWater = top;
    }
  }

  Record* Find(int handle) const {
    const int index = CheckHandle(
        handle, Kind, [this](int i) { return slots[i] != nullptr; },
        [this](int i) { return slots[i]->id; });
    return index < 0 ? nullptr : slots[index];
  }
};

}  // namespace gamelib
