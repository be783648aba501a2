#include "platform/core/Handle.h"

namespace bf {

// Never destroyed: objects held by statics (configuration assets, caches) release their handles
// during static destruction, after a function-local table would already be gone.
std::vector<HandleTable::Slot>& HandleTable::Slots() {
  static auto* slots = new std::vector<Slot>(1);
  return *slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}

ObjectHandle HandleTable::Allocate(Object* o) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[slot].object = o;
  return ObjectHandle{slot, slots[slot].generation};
}

void HandleTable::Release(ObjectHandle h) {
  auto& slots = Slots();
  if (h.slot == 0 || h.slot >= slots.size() || slots[h.slot].generation != h.generation) return;
  slots[h.slot].object = nullptr;
  slots[h.slot].generation++;
  FreeList().push_back(h.slot);
}

}  // namespace bf
