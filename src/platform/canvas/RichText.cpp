/*
 * Splits tagged text into styled spans in one pass from left to right. Plain stretches go through
 * addText, which stamps them with the innermost open colour and size and the bold state, while
 * tags change those stacks or add a sprite span. A tag that is unknown or has a bad value goes
 * back through addText whole, so nothing the user typed is lost. Closing tags without an opener
 * are swallowed, and styles left open last to the end of the text. The small helpers above the
 * parser trim, unquote and check the values.
 */
#include "platform/canvas/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace bf {

namespace {

// Works byte by byte, so the result has the same length and offsets as the input. The cast to
// unsigned char is needed because tolower is undefined for negative values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Strips one pair of quotes, and only when both ends match; a lone quote stays and makes the value
// fail later.
std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

// The number must use up the whole string, so "3" passes while "3x", "-1" and a value too large
// for int give nullopt.
std::optional<int> ParseIndex(std::string_view s) {
  s = Unquote(s);
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// Writing the test as !(v > 0) turns away NaN along with zero and negative sizes.
std::optional<float> ParseNumber(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !(v > 0)) return std::nullopt;
  return v;
}

// The open styles at one point of the text. Colours and sizes are stacks so that a closing tag
// brings back the one before; bold needs only a nesting depth.
struct Style {
  std::vector<Color> colors;
  std::vector<std::pair<float, float>> sizes;  // absolute, scale
  int bold = 0;
};

}  // namespace

// Writes out only when it returns true, so a caller's colour survives a failed parse.
bool ParseColorText(std::string_view s, Color& out) {
  s = Unquote(s);
  if (!s.empty() && s[0] == '#') {
    std::string_view h = s.substr(1);
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    // All digits are checked first, so the -1 from hex never reaches the arithmetic below.
    for (char c : h)
      if (hex(c) < 0) return false;
    if (h.size() == 3 || h.size() == 4) {
      float v[4] = {1, 1, 1, 1};
      // Times 17 doubles the digit: 8 becomes 136, the same as 88 in the long form. Alpha stays 1
      // when there is no fourth digit.
      for (size_t i = 0; i < h.size(); ++i) v[i] = static_cast<float>(hex(h[i]) * 17) / 255.0f;
      out = Color(v[0], v[1], v[2], v[3]);
      return true;
    }
    if (h.size() == 6 || h.size() == 8) {
      float v[4] = {1, 1, 1, 1};
      for (size_t i = 0; i < h.size() / 2; ++i) v[i] = static_cast<float>(hex(h[2 * i]) * 16 + hex(h[2 * i + 1])) / 255.0f;
      out = Color(v[0], v[1], v[2], v[3]);
      return true;
    }
    return false;
  }
  static const std::pair<const char*, Color> named[] = {
      {"white", {1, 1, 1, 1}},   {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  std::string l = Lower(s);
  for (auto& [n, c] : named)
    if (l == n) {
      out = c;
      return true;
    }
  return false;
}

std::vector<RichSpan> ParseRichText(std::string_view text) {
  std::vector<RichSpan> out;
  Style st;
  // Only the top of each stack counts, so nested percentages do not multiply: 50% inside 50% is
  // still half the label's size.
  auto current = [&]() {
    RichSpan s;
    if (!st.colors.empty()) {
      s.hasColor = true;
      s.color = st.colors.back();
    }
    s.bold = st.bold > 0;
    if (!st.sizes.empty()) {
      s.size = st.sizes.back().first;
      s.sizeScale = st.sizes.back().second;
    }
    return s;
  };
  auto addText = [&](std::string_view t) {
    if (t.empty()) return;
    RichSpan s = current();
    // Joins text of equal style into one span, so the pieces made by a literal '<' or an ignored
    // tag come back together. A sprite in between keeps its neighbours apart.
    if (!out.empty() && !out.back().isSprite) {
      RichSpan& b = out.back();
      if (b.hasColor == s.hasColor && b.color == s.color && b.bold == s.bold && b.size == s.size &&
          b.sizeScale == s.sizeScale) {
        b.text += t;
        return;
      }
    }
    s.text = std::string(t);
    out.push_back(std::move(s));
  };

  size_t i = 0;
  while (i < text.size()) {
    size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      addText(text.substr(i));
      break;
    }
    addText(text.substr(i, lt - i));
    size_t gt = text.find('>', lt + 1);
    size_t nextLt = text.find('<', lt + 1);
    // A tag cannot contain another '<'. In "1 <2 <b>x" the '<' at 2 meets the next one at 5 before
    // the '>' at 7, so it becomes text and <b> is still found.
    if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
      // A lone '<': literal.
      addText(text.substr(lt, 1));
      i = lt + 1;
      continue;
    }
    std::string_view whole = text.substr(lt, gt - lt + 1);
    std::string_view raw = text.substr(lt + 1, gt - lt - 1);
    if (raw.empty() || std::isspace(static_cast<unsigned char>(raw.front()))) {
      // "< b>" and "a < b > c" are text, not tags.
      addText(text.substr(lt, 1));
      i = lt + 1;
      continue;
    }
    std::string_view body = Trim(raw);
    // Keywords are matched in lower case, but values are cut from body, which has the same
    // offsets.
    std::string lower = Lower(body);
    bool known = true;
    if (lower == "b") {
      ++st.bold;
    } else if (lower == "/b") {
      if (st.bold > 0) --st.bold;
    } else if (lower == "i" || lower == "/i" || lower == "u" || lower == "/u") {
    } else if (lower == "br" || lower == "br/" || lower == "br /") {
      addText("\n");
    } else if (lower == "/color") {
      if (!st.colors.empty()) st.colors.pop_back();
    } else if (lower == "/size") {
      if (!st.sizes.empty()) st.sizes.pop_back();
    } else if (lower.rfind("color", 0) == 0 && Trim(body.substr(5)).rfind('=', 0) == 0) {
      Color c;
      if (ParseColorText(Trim(body.substr(5)).substr(1), c))
        st.colors.push_back(c);
      else
        known = false;
    } else if (lower.rfind("size", 0) == 0 && Trim(body.substr(4)).rfind('=', 0) == 0) {
      std::string_view v = Unquote(Trim(body.substr(4)).substr(1));
      // A percentage is stored as (0, n / 100), where 0 stands for the label's size; a plain
      // number is stored as (n, 1).
      if (!v.empty() && v.back() == '%') {
        if (auto n = ParseNumber(v.substr(0, v.size() - 1)))
          st.sizes.emplace_back(0.0f, *n / 100.0f);
        else
          known = false;
      } else if (auto n = ParseNumber(v)) {
        st.sizes.emplace_back(*n, 1.0f);
      } else {
        known = false;
      }
    } else if (lower.rfind("sprite", 0) == 0) {
      // Accepts "=N" or "index=N" after the word. Anything following the number makes ParseIndex
      // fail, and the tag is then shown as text.
      std::string_view rest = Trim(body.substr(6));
      std::optional<int> index;
      if (!rest.empty() && rest[0] == '=') {
        index = ParseIndex(rest.substr(1));
      } else if (Lower(rest).rfind("index", 0) == 0) {
        std::string_view r2 = Trim(rest.substr(5));
        if (!r2.empty() && r2[0] == '=') index = ParseIndex(r2.substr(1));
      }
      if (index) {
        RichSpan s = current();
        s.isSprite = true;
        s.spriteIndex = *index;
        // Keeps the original tag so that a label without this sprite can show it instead.
        s.text = std::string(whole);
        out.push_back(std::move(s));
      } else {
        known = false;
      }
    } else {
      known = false;
    }
    if (!known) addText(whole);
    i = gt + 1;
  }
  return out;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const RichSpan& s : ParseRichText(text)) out += s.isSprite ? std::string("\xEF\xBF\xBC") : s.text;
  return out;
}

}  // namespace bf
