#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/core/Handle.h"

namespace bf {

// Weak reference to a scene object or component. Reads as missing once the target has been
// destroyed (destruction is deferred to the end of the frame), never dangles.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    Reset(o.Get());
  }

  void Reset(T* p = nullptr) {
    handle_ = p ? static_cast<const Object*>(p)->Handle() : ObjectHandle{};
    ptr_ = p;
  }

  // The target, or nullptr when missing.
  T* Get() const { return (handle_ && HandleTable::Resolve(handle_)) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  ObjectHandle Handle() const { return handle_; }

 private:
  ObjectHandle handle_{};
  T* ptr_ = nullptr;
};

}  // namespace bf
