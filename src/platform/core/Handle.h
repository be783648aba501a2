#pragma once
#include <cstdint>
#include <vector>

namespace bf {

// Generational slot table shared by every engine object (scene objects and components).
// A handle is (slot, generation); after the object dies its slot's generation moves on, so
// every old handle reads as missing instead of dangling.
struct ObjectHandle {
  uint32_t slot = 0;  // 0 is "no object"
  uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
  explicit operator bool() const { return slot != 0; }
};

class Object;

class HandleTable {
 public:
  static ObjectHandle Allocate(Object* o);
  static void Release(ObjectHandle h);
  static Object* Resolve(ObjectHandle h) {
    auto& t = Slots();
    if (h.slot == 0 || h.slot >= t.size()) return nullptr;
    const Slot& s = t[h.slot];
    return s.generation == h.generation ? s.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

// Base of everything a handle can point at.
class Object {
 public:
  Object() : handle_(HandleTable::Allocate(this)) {}
  Object(const Object&) : handle_(HandleTable::Allocate(this)) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { HandleTable::Release(handle_); }
  ObjectHandle Handle() const { return handle_; }
  uint32_t InstanceId() const { return handle_.slot; }

 private:
  ObjectHandle handle_;
};

}  // namespace bf
