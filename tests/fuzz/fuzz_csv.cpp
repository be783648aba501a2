// libFuzzer target: the CSV reader must never crash, and must agree with itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/io/Csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // First byte picks the separator so other delimiters get exercised too.
  const char separators[] = {',', ';', '\t', '|'};
  bf::CsvOptions options{separators[data[0] % 4]};
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  bf::CsvResult result = bf::ParseCsv(text, options);
  if (result.ok != result.error.empty()) __builtin_trap();
  if (!result.ok && (result.errorLine == 0 || result.errorLine > text.size() + 1)) __builtin_trap();
  size_t fieldBytes = 0;
  for (const auto& row : result.rows) {
    if (row.empty()) __builtin_trap();
    for (const auto& field : row) fieldBytes += field.size();
  }
  // Quoting only ever removes characters.
  if (fieldBytes > text.size()) __builtin_trap();
  return 0;
}
