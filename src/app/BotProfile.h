#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bf::app {

// A kind of player for the bot to stand in for, in figures measured on people: how long a press
// takes to follow what the eyes see, how far a fingertip lands from the point it aims at, and how
// fast a thumb can tap. Where the figures come from: docs/levels.md.
struct BotProfile {
  std::string_view name;
  // Seconds from seeing to pressing: a press that carries on what the hand was doing (another
  // balloon to keep climbing, another pop to keep sinking) is a simple reaction; switching
  // between adding and popping is a choice between two answers and takes longer.
  float simpleReaction;
  float choiceReaction;
  float reactionSpread;  // standard deviation of both, seconds
  float scatterMm;       // standard deviation of a tap's landing point around the aim, each axis
  float tapsPerSecond;   // the fastest the thumb repeats a tap
  // How far ahead the player plans, in seconds of flight; never past what the screen shows.
  float lookAhead;
};

// The phone the scatter is converted at: the game's 9:16 view on a 6.1-inch class phone, whose
// screen is about 65 mm wide.
inline constexpr float kPhoneWidthMm = 65.0f;
inline constexpr float kPhoneHeightMm = kPhoneWidthMm * 16.0f / 9.0f;

// new, casual and skilled, in that order.
std::span<const BotProfile> BotProfiles();
std::optional<BotProfile> FindBotProfile(std::string_view name);
// The names, for messages: "new, casual, skilled".
std::string BotProfileNames();
// The profile's figures as one line of JSON, the scatter also as fractions of the screen's width
// and height.
std::string BotProfileJson(const BotProfile& p);

}  // namespace bf::app
