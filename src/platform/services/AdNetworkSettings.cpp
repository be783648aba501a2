/*
 * Turns a JSON text or file into ad network settings, all or nothing. The file loader reads the
 * whole file and hands its text to the parser, which edits a copy of the caller's settings and
 * assigns it back only after each key has passed. Keys absent from the document keep the values
 * the caller passed in, so several documents can be layered by parsing them in turn into the same
 * object.
 */
#include "platform/services/AdNetworkSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace bf {
namespace {

constexpr double kMaxSeconds = 600.0;

// Both limits are inclusive and `out` is written only on success: with limits 0 and 1, a value of
// 1.0 is stored, while 1.2 leaves `out` alone and gives an error naming the key and the range.
bool ReadNumber(const nlohmann::json& v, const std::string& key, double lo, double hi, double& out,
                std::string& error) {
  if (!v.is_number()) {
    error = "\"" + key + "\" must be a number";
    return false;
  }
  const double d = v.get<double>();
  // NaN compares false with both limits, so the range tests alone would let it through.
  if (!std::isfinite(d) || d < lo || d > hi) {
    std::ostringstream s;
    s << "\"" << key << "\" must be between " << lo << " and " << hi;
    error = s.str();
    return false;
  }
  out = d;
  return true;
}

}  // namespace

std::string_view ConsentStateName(ConsentDialogState c) {
  switch (c) {
    case ConsentDialogState::Applies: return "applies";
    case ConsentDialogState::DoesNotApply: return "does_not_apply";
    default: return "unknown";
  }
}

bool ParseAdNetworkSettings(std::string_view text, AdNetworkSettings& out, std::string& error) {
  // With exceptions off, malformed text yields a discarded value instead of a throw, which the
  // next check turns into an ordinary error.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "expected a JSON object";
    return false;
  }
  AdNetworkSettings s = out;
  struct Range {
    const char* key;
    double* field;
    double lo, hi;
  };
  // The pointers aim into the working copy, not into `out`, so a number stored before a later key
  // fails never reaches the caller.
  const Range ranges[] = {
      {"initLatencySeconds", &s.initLatencySeconds, 0.0, kMaxSeconds},
      {"fillRate", &s.fillRate, 0.0, 1.0},
      {"loadLatencySeconds", &s.loadLatencySeconds, 0.0, kMaxSeconds},
      {"loadFailureRate", &s.loadFailureRate, 0.0, 1.0},
      {"displayFailureRate", &s.displayFailureRate, 0.0, 1.0},
      {"rewardedSeconds", &s.rewardedSeconds, 0.0, kMaxSeconds},
      {"interstitialSeconds", &s.interstitialSeconds, 0.0, kMaxSeconds},
      {"closeAfterSeconds", &s.closeAfterSeconds, 0.0, kMaxSeconds},
      {"autoCloseSeconds", &s.autoCloseSeconds, 0.0, kMaxSeconds},
  };
  // The default JSON object type keeps its keys sorted, so with several bad keys the error names
  // the alphabetically first one, not the first in the text.
  for (auto& [key, value] : doc.items()) {
    bool known = false;
    for (const Range& r : ranges) {
      if (key != r.key) continue;
      known = true;
      if (!ReadNumber(value, key, r.lo, r.hi, *r.field, error)) return false;
    }
    if (known) continue;
    if (key == "consent") {
      const std::string name = value.is_string() ? value.get<std::string>() : std::string();
      if (name == "applies")
        s.consent = ConsentDialogState::Applies;
      else if (name == "does_not_apply")
        s.consent = ConsentDialogState::DoesNotApply;
      else if (name == "unknown")
        s.consent = ConsentDialogState::Unknown;
      else {
        error = "\"consent\" must be \"applies\", \"does_not_apply\" or \"unknown\"";
        return false;
      }
    } else if (key == "neverInitialises") {
      if (!value.is_boolean()) {
        error = "\"neverInitialises\" must be true or false";
        return false;
      }
      s.neverInitialises = value.get<bool>();
    } else if (key == "seed") {
      // The parser stores non-negative whole literals as unsigned, so 7 passes while -1 and 7.0
      // are refused.
      if (!value.is_number_unsigned()) {
        error = "\"seed\" must be a whole number of at least 0";
        return false;
      }
      s.seed = value.get<uint64_t>();
    } else {
      error = "unknown setting \"" + key + "\"";
      return false;
    }
  }
  out = s;
  return true;
}

bool LoadAdNetworkSettingsFile(const std::string& path, AdNetworkSettings& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the ad network settings";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string why;
  if (!ParseAdNetworkSettings(text.str(), out, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace bf
