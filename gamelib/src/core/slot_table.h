// The one table type behind every kind of handle: a fixed array of records
// indexed by the handle's slot, with the live count and the high-water mark (one
// past the highest slot in use). Each record keeps its check number in `check`;
// handles are made only through MakeHandle.
#pragma once

#include <algorithm>
#include <iterator>

#include "core/handles.h"

namespace gamelib {

template <typename Record, int Size, HandleKind Kind>
struct SlotTable {
  Record* slots[Size] = {};
  int count = 0;
  int highWater = 0;

  // Forgets every record without freeing it.
  void Clear() {
    std::fill(std::begin(slots), std::end(slots), nullptr);
    count = 0;
    highWater = 0;
  }

  bool Full() const { return count >= Size; }

  // A new record takes the slot at the high-water mark; only a table whose
  // mark reached the end is searched from the start. -1 when full.
  int TakeSlot() const {
    if (Full()) return -1;
    if (highWater < Size) return highWater;
    return LowestFreeSlot();
  }

  int LowestFreeSlot() const {
    for (int i = 0; i < Size; ++i) {
      if (!slots[i]) return i;
    }
    return -1;
  }

  // Puts the record in a free slot under a check number; returns its handle.
  int Place(int index, Record* record, int check) {
    record->check = check;
    slots[index] = record;
    ++count;
    if (index >= highWater) highWater = index + 1;
    return HandleAt(index);
  }

  // Takes the next slot and the kind's next check number; -1 when full.
  int Add(Record* record) {
    const int index = TakeSlot();
    return index < 0 ? -1 : Place(index, record, NextCheckNumber(Kind));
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

  int HandleAt(int index) const { return MakeHandle(Kind, index, slots[index]->check); }

  Record* Find(int handle) const {
    const int index = CheckHandle(
        handle, Kind, [this](int i) { return slots[i] != nullptr; },
        [this](int i) { return slots[i]->check; });
    return index < 0 ? nullptr : slots[index];
  }
};

}  // namespace gamelib
