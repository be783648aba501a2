/*
 * Normalises the weights, shuffles the entries and walks their running sum until it passes one
 * random value.
 */
#include "persistence/EnumeratorExtensions.h"

int EnumeratorExtensions::GetWeightedRandomNumber(const std::vector<std::pair<int, float>>& elements) {
  if (elements.empty()) return -1;
  float total = 0.0f;
  for (auto& [key, weight] : elements) total += weight;
  std::vector<std::pair<int, float>> normalised;
  normalised.reserve(elements.size());
  // If the weights are all zero, the divisions give NaN, no comparison succeeds and the result is
  // -1.
  for (auto& [key, weight] : elements) normalised.emplace_back(key, weight / total);
  const float r = bf::Random::Value();
  const auto shuffled = Shuffle(normalised);
  double sum = 0.0;
  for (auto& [key, weight] : shuffled) {
    sum += weight;
    if (sum > r) return key;
  }
  // Rounding left the total at or below r.
  for (auto& [key, weight] : shuffled)
    if (weight > 0.0f) return key;
  return -1;
}
