#pragma once
#include <functional>
#include <utility>

// Calls a callback only when one is set.
class DelegatesExtensions {
 public:
  template <typename... A, typename... Args>
  static void SafeInvoke(const std::function<void(A...)>& callBack, Args&&... data) {
    if (callBack) callBack(std::forward<Args>(data)...);
  }
  // An editor-configured event (anything with Invoke()); null does nothing.
  template <typename E>
    requires requires(E& e) { e.Invoke(); }
  static void SafeInvoke(E* callBack) {
    if (callBack) callBack->Invoke();
  }
};
