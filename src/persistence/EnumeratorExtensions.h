/*
 * Collection helpers built from templates, plus the lazy range that DistinctBy returns. Shuffle is
 * the base for picking several elements and for the weighted choice, while picking one element
 * uses the engine's generator. DistinctBy checks its arguments at once but reads the source only
 * during enumeration, through a pointer it does not own. The source must therefore outlive the
 * range, and the range its iterators.
 */
#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "persistence/DateTime.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/Uuid.h"

// A missing argument of an operation; names the first one missing.
struct ArgumentNullError : std::invalid_argument {
  explicit ArgumentNullError(const std::string& paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName(paramName) {}
  std::string paramName;
};

// Elements of a source whose key was not seen before, in order. Lazy: the set of seen keys is
// made fresh each time enumeration starts (begin()).
template <typename T, typename K>
class DistinctByRange {
 public:
  using KeyFn = std::function<K(const T&)>;
  using EqualFn = std::function<bool(const K&, const K&)>;
  DistinctByRange(const std::vector<T>* source, KeyFn key, EqualFn equal)
      : source_(source), key_(std::move(key)), equal_(std::move(equal)) {}

  // Single-pass: postfix ++ returns nothing, and copies of an iterator share the set of seen keys,
  // so advancing one affects what the others skip.
  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    const T& operator*() const { return (*r_->source_)[i_]; }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    void operator++(int) { ++*this; }
    // Compares positions only, so both iterators must come from the same range.
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    friend class DistinctByRange;
    // Only a begin iterator needs a key set. Its first Skip accepts the first element, as nothing
    // has been seen yet, and records that element's key.
    iterator(const DistinctByRange* r, size_t i, bool atEnd) : r_(r), i_(i) {
      if (atEnd) return;
      seen_ = std::make_shared<std::vector<K>>();
      Skip();
    }
    void Skip() {
      for (; i_ < r_->source_->size(); ++i_) {
        K k = r_->key_((*r_->source_)[i_]);
        // A linear search, since K only has to offer equality, not a hash or an order. The cost
        // grows with the number of distinct keys.
        const bool found =
            std::any_of(seen_->begin(), seen_->end(), [&](const K& s) { return r_->equal_(s, k); });
        if (!found) {
          seen_->push_back(std::move(k));
          return;
        }
      }
    }
    const DistinctByRange* r_ = nullptr;
    size_t i_ = 0;
    std::shared_ptr<std::vector<K>> seen_;
  };

  iterator begin() const { return iterator(this, 0, false); }
  iterator end() const { return iterator(this, source_->size(), true); }
  std::vector<T> ToVector() const {
    std::vector<T> out;
    for (const T& t : *this) out.push_back(t);
    return out;
  }

 private:
  const std::vector<T>* source_;
  KeyFn key_;
  EqualFn equal_;
};

// Random picks, shuffling, weighted choice, de-duplication and iteration helpers.
class EnumeratorExtensions {
 public:
  template <typename Seq, typename Fn>
  static Seq& ForEach(Seq& source, Fn&& action) {
    for (auto& e : source) action(e);
    return source;
  }

  // From the last index down to 0, so the action may remove the element it is given.
  template <typename T, typename Fn>
    requires std::invocable<Fn&, T&>
  static void Each(std::vector<T>& ie, Fn&& action) {
    // Going down, removing element i shifts only elements already visited. The size check covers
    // an action that removes several elements at once.
    for (size_t i = ie.size(); i-- > 0;)
      if (i < ie.size()) action(ie[i]);
  }
  template <typename T, typename Fn>
    requires std::invocable<Fn&, T&, int>
  static void Each(std::vector<T>& ie, Fn&& action) {
    for (size_t i = ie.size(); i-- > 0;)
      if (i < ie.size()) action(ie[i], static_cast<int>(i));
  }

  template <typename T>
  static void MoveItem(std::vector<T>& list, int currentIndex, int destIndex) {
    // at() throws on a currentIndex outside the list. destIndex counts in the list after removal:
    // moving 0 to 2 in {a, b, c} gives {b, c, a}.
    T item = std::move(list.at(static_cast<size_t>(currentIndex)));
    list.erase(list.begin() + currentIndex);
    list.insert(list.begin() + destIndex, std::move(item));
  }

  // Re-seeds the engine's generator from the local clock's ticks on every call.
  template <typename T>
  static const T& PickRandom(const std::vector<T>& source) {
    bf::Random::InitState(static_cast<uint32_t>(DateTime::Now().ticks));
    // An empty source makes at() throw std::out_of_range.
    return source.at(static_cast<size_t>(bf::Random::Range(0, static_cast<int>(source.size()))));
  }
  template <typename T>
  static std::vector<T> PickRandom(const std::vector<T>& source, int count) {
    std::vector<T> s = Shuffle(source);
    // A count above the size gives the whole shuffled list, a negative one an empty list. resize
    // needs T to be default constructible even though it only shrinks here.
    s.resize(std::min(s.size(), static_cast<size_t>(std::max(count, 0))));
    return s;
  }

  // A copy ordered by a fresh random 128-bit identifier per element.
  template <typename T>
  static std::vector<T> Shuffle(const std::vector<T>& source) {
    std::vector<std::pair<bf::Uuid, size_t>> keys;
    keys.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) keys.emplace_back(bf::Uuid::Random(), i);
    // Sorting pairs of identifier and index leaves the elements in place; the index would break a
    // tie between identifiers.
    std::sort(keys.begin(), keys.end());
    std::vector<T> out;
    out.reserve(source.size());
    for (auto& [k, i] : keys) out.push_back(source[i]);
    return out;
  }

  // Needs bf::EnumNames<E> (the declaration order).
  template <typename E>
  static std::vector<E> GetValues() {
    std::vector<E> out;
    // The index is cast straight to E, so its enumerators must run 0, 1, 2 and so on in the order
    // of names.
    for (size_t i = 0; i < std::size(bf::EnumNames<E>::names); ++i) out.push_back(static_cast<E>(i));
    return out;
  }

  template <typename T, typename K>
  static DistinctByRange<T, K> DistinctBy(const std::vector<T>* source, std::function<K(const T&)> keySelector) {
    return DistinctBy<T, K>(source, std::move(keySelector), std::equal_to<K>());
  }
  template <typename T, typename K>
  static DistinctByRange<T, K> DistinctBy(const std::vector<T>* source, std::function<K(const T&)> keySelector,
                                          std::function<bool(const K&, const K&)> comparer) {
    if (!source) throw ArgumentNullError("source");
    if (!keySelector) throw ArgumentNullError("keySelector");
    // An empty comparer means plain ==, so K needs operator== even when a comparer is given.
    if (!comparer) comparer = std::equal_to<K>();
    return DistinctByRange<T, K>(source, std::move(keySelector), std::move(comparer));
  }

  // A key chosen with probability proportional to its weight, or -1.
  static int GetWeightedRandomNumber(const std::vector<std::pair<int, float>>& elements);
  static int GetWeighterRandomNumber(const std::pair<int, float>* elements, size_t count) {
    return GetWeightedRandomNumber(std::vector<std::pair<int, float>>(elements, elements + count));
  }

  // Linear rescaling without clamping: 5 from 0..10 to 0..100 gives 50, and 12 gives 120. OldMin
  // and OldMax must differ.
  static float map(float OldValue, float OldMin, float OldMax, float NewMin, float NewMax) {
    return (OldValue - OldMin) * (NewMax - NewMin) / (OldMax - OldMin) + NewMin;
  }
};
