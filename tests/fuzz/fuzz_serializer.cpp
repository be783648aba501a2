// libFuzzer target: the object serializer's reader must reject bad input cleanly, and whatever it
// accepts must encode back to exactly the input (the format has one encoding per value).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/io/ObjectSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  std::string error;
  auto value = bf::Deserialize(input, &error);
  if (!value) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  std::vector<uint8_t> again = bf::Serialize(*value);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
  return 0;
}
