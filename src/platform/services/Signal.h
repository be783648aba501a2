#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace bf {

// A notification with listeners called in order of subscription. Listeners may unsubscribe (or
// subscribe others) while it is raised; changes apply from the next raise.
template <typename... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  int Add(Fn fn) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void Clear() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }
  void Raise(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, fn] : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<int, Fn>> listeners_;
  int nextId_ = 1;
};

}  // namespace bf
