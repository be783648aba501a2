#include "platform/io/Csv.h"

#include <csv.h>

#include <algorithm>

namespace bf {
namespace {

struct Collector {
  std::vector<CsvRow> rows;
  CsvRow current;
};

void OnField(void* data, size_t size, void* user) {
  auto* c = static_cast<Collector*>(user);
  c->current.emplace_back(static_cast<const char*>(data), size);
}

void OnRecordEnd(int, void* user) {
  auto* c = static_cast<Collector*>(user);
  c->rows.push_back(std::move(c->current));
  c->current.clear();
}

// libcsv trims spaces and tabs around unquoted fields by default; RFC 4180 keeps them.
int NeverSpace(unsigned char) { return 0; }

size_t LineAt(std::string_view text, size_t offset) {
  // Counts LF, lone CR and CRLF as one break each, like the parser.
  size_t line = 1;
  offset = std::min(offset, text.size());
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n')
      ++line;
    else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
      ++line;
  }
  return line;
}

}  // namespace

CsvResult ParseCsv(std::string_view text, const CsvOptions& options) {
  CsvResult result;
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    result.error = "CSV parser could not start";
    return result;
  }
  csv_set_delim(&parser, static_cast<unsigned char>(options.separator));
  csv_set_space_func(&parser, NeverSpace);

  Collector collector;
  size_t done = csv_parse(&parser, text.data(), text.size(), OnField, OnRecordEnd, &collector);
  if (done != text.size()) {
    result.error = csv_strerror(csv_error(&parser));
    // libcsv stops on the byte after the offending one.
    result.errorLine = LineAt(text, done == 0 ? 0 : done - 1);
  } else if (csv_fini(&parser, OnField, OnRecordEnd, &collector) != 0) {
    result.error = "unterminated quoted field";
    // Report the line of the quote that was never closed. The text parsed cleanly up to here, so
    // quotes only open a field, close it, or come doubled inside it.
    size_t open = 0;
    size_t lastClose = std::string_view::npos;
    bool inQuote = false;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != static_cast<char>(CSV_QUOTE)) continue;
      if (inQuote) {
        inQuote = false;
        lastClose = i;
      } else {
        if (lastClose == std::string_view::npos || lastClose + 1 != i) open = i;
        inQuote = true;
      }
    }
    result.errorLine = LineAt(text, open);
  }
  csv_free(&parser);
  result.ok = result.error.empty();
  result.rows = std::move(collector.rows);
  return result;
}

}  // namespace bf
