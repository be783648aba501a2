#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

using CsvRow = std::vector<std::string>;

struct CsvOptions {
  char separator = ',';
};

struct CsvResult {
  bool ok = false;
  std::vector<CsvRow> rows;
  std::string error;     // empty when ok
  size_t errorLine = 0;  // 1-based physical line of the fault (line breaks inside quotes count)
};

// RFC 4180 reading: fields may be enclosed in double quotes, and then contain separators, line
// breaks and doubled quotes (""). Records end at LF, CR or CRLF; the last one needs no line break.
// White space is part of a field (nothing is trimmed). Empty lines yield no row. A quote inside an
// unquoted field, text after a closing quote, or a quote left open at the end is an error; on
// error `rows` holds the complete records before the faulty one.
CsvResult ParseCsv(std::string_view text, const CsvOptions& options = {});

}  // namespace bf
