#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace bf {

// Listeners added by code, removable by the id AddListener returned. Copies start empty: a
// listener usually captures the object it was added for, which a copied component is not.
template <typename... Args>
class ListenerList {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerList() = default;
  ListenerList(const ListenerList&) {}
  ListenerList& operator=(const ListenerList&) { return *this; }

  int AddListener(Fn fn) {
    int id = nextId_++;
    entries_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  // Calls every listener on a copy, so listeners may add or remove listeners.
  void Invoke(Args... args) const {
    auto copy = entries_;
    for (auto& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace bf
