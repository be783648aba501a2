/*
 * Feeds small texts to the CSV parser and compares the rows, or the error position, with tables of
 * expected results. Successful cases check the exact fields after quotes are removed. Failing
 * cases also check how many complete rows were kept before the error, since the parser returns
 * those along with the failure.
 */
#include <gtest/gtest.h>

#include "platform/io/Csv.h"

namespace bf {
namespace {

using Rows = std::vector<CsvRow>;

struct CsvCase {
  const char* name;
  std::string text;
  Rows rows;
};

TEST(Csv, ReadsQuotingCases) {
  const CsvCase cases[] = {
      {"plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"no final break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"lone cr", "a\rb\r", {{"a"}, {"b"}}},
      {"quoted comma", "\"x,y\",z\n", {{"x,y", "z"}}},
      {"quoted line breaks", "\"line1\nline2\r\nline3\",end\n", {{"line1\nline2\r\nline3", "end"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}},
      {"empty fields", ",,\n\"\",x,\n", {{"", "", ""}, {"", "x", ""}}},
      {"spaces kept", "  a , b  ,\" c \"\n", {{"  a ", " b  ", " c "}}},
      {"empty lines skipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}},
      {"empty text", "", {}},
      {"utf8", "clé,値\n", {{"clé", "値"}}},
      {"key and text",
       "ID,English\nPLAY_BUTTON,\"Play, now!\"\n",
       {{"ID", "English"}, {"PLAY_BUTTON", "Play, now!"}}},
  };
  for (const auto& c : cases) {
    // Adds the case name to any failure below, as the loop shares the same assertions between all
    // cases.
    SCOPED_TRACE(c.name);
    CsvResult r = ParseCsv(c.text);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.rows, c.rows);
  }
}

TEST(Csv, OtherSeparator) {
  // With ';' chosen, the comma is ordinary text, so "d,e" stays one field, while the quoted
  // semicolon does not split its field.
  CsvResult r = ParseCsv("a;\"b;c\";d,e\n", CsvOptions{';'});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.rows, (Rows{{"a", "b;c", "d,e"}}));
}

struct CsvErrorCase {
  const char* name;
  std::string text;
  size_t line;
  // Complete rows before the bad one; the row holding the error is not counted.
  size_t rowsBefore;
};

TEST(Csv, ReportsErrorsWithLine) {
  const CsvErrorCase cases[] = {
      {"text after closing quote", "a,\"b\"c\n", 1, 0},
      {"quote inside unquoted field", "x\ny\"z\n", 2, 1},
      {"unterminated quote", "a\nb\n\"open,\nmore", 3, 2},
      {"line count includes quoted breaks", "\"m\nu\nl\"\r\nok\r\nbad\"x\r\n", 5, 2},
      {"unterminated after doubled quote", "\"a\"\"b\n", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CsvResult r = ParseCsv(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.errorLine, c.line);
    EXPECT_EQ(r.rows.size(), c.rowsBefore);
  }
}

}  // namespace
}  // namespace bf
