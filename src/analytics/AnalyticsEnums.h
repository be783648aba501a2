#pragma once
#include <iterator>

#include "platform/core/TypeRegistry.h"

// Member names are the texts sent to the analytics services.
enum class GameEvents { First_daily_session, Settings_menu, Main_menu, Level_start, Level_end, Item_purchase };
enum class AdAnalyticsEvents {
  Fullscreen_displayed,
  Fullscreen_requested,
  Fullscreen_loaded,
  Banner_requested,
  Banner_loaded,
  Banner_displayed,
  Ad_displayed_failed,
  Ad_completion,
  Ad_loaded_failed,
  Ad_missed,
  Ad_score_10_first_day
};
enum class AdType { Rewarded, Interstitial, Banner };

template <>
struct bf::EnumNames<GameEvents> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"First_daily_session", "Settings_menu", "Main_menu",
                                          "Level_start",         "Level_end",     "Item_purchase"};
};
template <>
struct bf::EnumNames<AdAnalyticsEvents> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Fullscreen_displayed", "Fullscreen_requested", "Fullscreen_loaded",
                                          "Banner_requested",     "Banner_loaded",        "Banner_displayed",
                                          "Ad_displayed_failed",  "Ad_completion",        "Ad_loaded_failed",
                                          "Ad_missed",            "Ad_score_10_first_day"};
};
template <>
struct bf::EnumNames<AdType> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Rewarded", "Interstitial", "Banner"};
};

// The member's name; "" for a value outside the enumeration (reading past the table was a crash).
template <typename E>
const char* EnumName(E e) {
  const auto i = static_cast<size_t>(static_cast<int>(e));  // a negative value wraps past the end
  return i < std::size(bf::EnumNames<E>::names) ? bf::EnumNames<E>::names[i] : "";
}
