#pragma once
#include <vector>

#include "platform/core/Random.h"

// Draws without repetition from a working copy of a source list; as soon as a draw empties the
// bag it is refilled from the source, so every element comes out once before any repeats.
template <typename T>
T DrawFromBag(std::vector<T>& bag, const std::vector<T>& source) {
  if (bag.empty()) bag = source;
  if (bag.empty()) return T{};
  int i = bf::Random::Range(0, static_cast<int>(bag.size()));
  T picked = bag[static_cast<size_t>(i)];
  bag.erase(bag.begin() + i);
  if (bag.empty()) bag = source;
  return picked;
}
