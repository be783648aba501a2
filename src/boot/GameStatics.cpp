/*
 * Keeps a list of reset functions, each held once, and runs them in registration order.
 */
#include "boot/GameStatics.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> r;
  return r;
}
}  // namespace

void GameStatics::Register(void (*reset)()) {
  auto& r = Resets();
  if (std::find(r.begin(), r.end(), reset) == r.end()) r.push_back(reset);
}

void GameStatics::ResetAll() {
  // Loops over a copy, so a reset may call Register safely.
  auto list = Resets();
  for (auto fn : list) fn();
}
