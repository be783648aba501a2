#include "app/BotProfile.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

namespace bf::app {

namespace {

// Simple visual reaction is about 0.2 to 0.3 s, a choice between two answers adds about 0.15 s
// (Hick-Hyman: about 0.15 s per bit, log2(2 + 1) bits); a fingertip lands within about 2 to 4 mm
// of its aim (touch-target studies); a thumb taps at most about 5 to 7 times a second.
constexpr std::array<BotProfile, 3> kProfiles{{
    {"new", 0.32f, 0.55f, 0.09f, 1.6f, 4.0f, 1.6f},
    {"casual", 0.27f, 0.42f, 0.06f, 1.2f, 5.0f, 2.0f},
    {"skilled", 0.23f, 0.33f, 0.04f, 1.0f, 6.0f, 2.4f},
}};

// Four decimals: the figures as written above, not their nearest float.
double Figure(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

}  // namespace

std::span<const BotProfile> BotProfiles() { return kProfiles; }

std::optional<BotProfile> FindBotProfile(std::string_view name) {
  for (const BotProfile& p : kProfiles)
    if (p.name == name) return p;
  return std::nullopt;
}

std::string BotProfileNames() {
  std::string out;
  for (const BotProfile& p : kProfiles) out += (out.empty() ? "" : ", ") + std::string(p.name);
  return out;
}

std::string BotProfileJson(const BotProfile& p) {
  nlohmann::json j = {{"name", std::string(p.name)},
                      {"simpleReactionSeconds", Figure(p.simpleReaction)},
                      {"choiceReactionSeconds", Figure(p.choiceReaction)},
                      {"reactionSpreadSeconds", Figure(p.reactionSpread)},
                      {"scatterMm", Figure(p.scatterMm)},
                      {"scatterScreenWidth", Figure(p.scatterMm / kPhoneWidthMm)},
                      {"scatterScreenHeight", Figure(p.scatterMm / kPhoneHeightMm)},
                      {"tapsPerSecond", Figure(p.tapsPerSecond)},
                      {"lookAheadSeconds", Figure(p.lookAhead)},
                      {"plansBeyondView", false}};
  return j.dump();
}

}  // namespace bf::app
