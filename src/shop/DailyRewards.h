#pragma once
#include <string>
#include <vector>

#include "platform/canvas/Listeners.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/DailyRewardCalendar.h"

// One prize of the daily-reward calendar: "Coins" with an amount, or "Veriz Skin".
struct DailyPrize {
  std::string unit;
  int amount = 0;
};

// The daily-reward calendar: the prize list, one claim per local calendar day, and the claim
// event, which passes the day claimed, counting from 1. The claim state lives in the player data
// and is saved together with the prize the claim event pays. The rules (a missed day continues the calendar,
// after the last day it starts again at day 1, a clock set back never pays a day twice) are the
// package's, see DailyRewardCalendar.h.
class DailyRewards : public bf::Component {
 public:
  std::vector<DailyPrize> rewards;
  bf::ListenerList<int> onClaimPrize;

  // Whether today's prize is waiting, and the day it is.
  bool IsClaimable() const;
  int NextDay() const;
  // Days of the running week already claimed (the panel ticks them).
  int ClaimedThisWeek() const;
  // Claims today's prize: records the claim, raises the claim event (which pays the prize), then
  // saves both. False when nothing was waiting.
  bool Claim();
  // Raises the claim event for that day (from 1) without the calendar; days outside the list
  // are ignored.
  void ClaimPrize(int day);

 private:
  bf::DailyRewardCalendar Calendar() const;
};

namespace bf {
// {"unit": "Coins", "amount": 50}
template <>
struct FieldCodec<DailyPrize> {
  static void Read(const Json& j, DailyPrize& v, LoadContext& c) {
    if (!j.is_object()) c.Fail("expected {\"unit\": .., \"amount\": ..}");
    v.unit = j.value("unit", std::string());
    v.amount = j.value("amount", 0);
  }
  static Json Write(const DailyPrize& v) { return Json{{"unit", v.unit}, {"amount", v.amount}}; }
};
}  // namespace bf
