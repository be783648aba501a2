#pragma once
#include <vector>

namespace bf {

class World;

// Index of a component in its type's enabled list. Copies start unlisted: a copied component
// registers itself when it is enabled.
struct RegistrySlot {
  int index = -1;
  World* world = nullptr;
  RegistrySlot() = default;
  RegistrySlot(const RegistrySlot&) {}
  RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

// Enabled components of one type, so the renderer never walks the scene tree. Components add
// themselves in OnEnable and leave in OnDisable (and in their destructor, for safety).
template <typename T>
class EnabledList {
 public:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  static void Add(T* t, RegistrySlot& slot, World* world) {
    if (slot.index >= 0) return;
    auto& v = Items();
    slot.index = static_cast<int>(v.size());
    slot.world = world;
    v.push_back(t);
  }
  static void Remove(RegistrySlot& slot) {
    if (slot.index < 0) return;
    auto& v = Items();
    int i = slot.index;
    T* last = v.back();
    v[i] = last;
    last->RegistrySlotRef().index = i;
    v.pop_back();
    slot.index = -1;
    slot.world = nullptr;
  }
};

}  // namespace bf
