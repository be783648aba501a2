#pragma once
#include <string>
#include <vector>

#include "platform/canvas/Listeners.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// One prize of the daily-reward calendar: "Coins" with an amount, or "Veriz Skin".
struct DailyPrize {
  std::string unit;
  int amount = 0;
};

// The daily-reward calendar as far as the shop needs it: the prize list and the claim event,
// which passes the day claimed, counting from 1.
class DailyRewards : public bf::Component {
 public:
  std::vector<DailyPrize> rewards;
  bf::ListenerList<int> onClaimPrize;

  // Claims the prize of that day (from 1); days outside the list are ignored.
  void ClaimPrize(int day);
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
