/*
 * Finds and records which glyph slot holds a character key. Keys below kCodeMapSize index the
 * font's code map directly. Larger keys use a wide map allocated on first need, where a key's
 * entry sits at its slot's index and slots whose keys share a low byte are chained from one bucket
 * head. Each linked slot's backLink points at its entry, so UnlinkSlot can clear it without
 * looking the key up.
 */
#include "text/code_map.h"

#include "core/alloc.h"

namespace gamelib {
namespace {

int Bucket(uint32_t key) { return static_cast<int>(key & 0xFF); }

bool MakeWideMap(FontRecord* f) {
  if (f->wideMap) return true;
  f->wideMap = static_cast<WideCodeMap*>(GL_ALLOC_ZEROED(sizeof(WideCodeMap)));
  if (!f->wideMap) return false;
  // Zeroed memory would make every head 0, which is a real slot index; -1 marks each chain empty.
  for (int16_t& head : f->wideMap->heads) head = -1;
  return true;
}

// The slot index whose wide entry this is, or -1 for an entry of the code map.
int WideIndex(const FontRecord* f, const GlyphCodeMapEntry* entry) {
  const WideCodeMap* w = f->wideMap;
  if (!w || entry < w->entries || entry >= w->entries + kMaxGlyphSlots) return -1;
  return static_cast<int>(entry - w->entries);
}

void RemoveFromChain(WideCodeMap* w, int index) {
  // Follows the links from the bucket head to the one naming index, then splices the slot out; an
  // index absent from its chain leaves the chain unchanged.
  int16_t* link = &w->heads[Bucket(w->keys[index])];
  while (*link != -1 && *link != index) link = &w->next[*link];
  if (*link == index) *link = w->next[index];
}

}  // namespace

GlyphSlot* CachedSlot(const FontRecord* f, uint32_t key) {
  if (key < kCodeMapSize) return f->codeMap[key].cached ? f->codeMap[key].slot : nullptr;
  if (!f->wideMap) return nullptr;
  const WideCodeMap* w = f->wideMap;
  for (int i = w->heads[Bucket(key)]; i != -1; i = w->next[i]) {
    if (w->keys[i] == key) return w->entries[i].slot;
  }
  return nullptr;
}

bool LinkSlot(FontRecord* f, uint32_t key, GlyphSlot* slot) {
  GlyphCodeMapEntry* entry = nullptr;
  if (key < kCodeMapSize) {
    entry = &f->codeMap[key];
  } else {
    if (!MakeWideMap(f)) return false;
    WideCodeMap* w = f->wideMap;
    // The slot's place in f->slots is its wide entry, so the slot must belong to f.
    const int index = static_cast<int>(slot - f->slots);
    w->keys[index] = key;
    w->next[index] = w->heads[Bucket(key)];
    w->heads[Bucket(key)] = static_cast<int16_t>(index);
    entry = &w->entries[index];
  }
  entry->cached = 1;
  entry->slot = slot;
  slot->backLink = entry;
  slot->inUse = 1;
  return true;
}

void UnlinkSlot(FontRecord* f, GlyphSlot* slot) {
  if (GlyphCodeMapEntry* entry = slot->backLink) {
    const int index = WideIndex(f, entry);
    if (index >= 0) RemoveFromChain(f->wideMap, index);
    entry->cached = 0;
    entry->slot = nullptr;
  }
  slot->backLink = nullptr;
  slot->inUse = 0;
}

void FreeWideMap(FontRecord* f) {
  if (f->wideMap) GL_FREE(f->wideMap);
  f->wideMap = nullptr;
}

}  // namespace gamelib
