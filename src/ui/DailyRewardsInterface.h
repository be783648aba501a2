#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace bf {
class Button;
class Canvas;
class RichLabel;
}  // namespace bf
class DailyRewards;

// The daily-reward calendar's interface: the DAILY control (on the menu screens) with its badge
// while a prize is waiting, and the calendar panel it opens, one slot per day, with the claim control. The screens
// show or hide the whole canvas.
//
// A day slot's children: "Prize" (label: the amount with the coin sprite, or the skin), "Check"
// (shown once the day of this week is claimed) and "Today" (the frame of the day waiting).
class DailyRewardsInterface : public bf::Component {
 public:
  bf::Ref<bf::Canvas> canvas;
  bf::Ref<DailyRewards> calendar;
  bf::Ref<bf::SceneObject> gift;  // the DAILY control, hidden in play so that it takes no taps
  bf::Ref<bf::SceneObject> badge;
  bf::Ref<bf::SceneObject> panel;
  std::vector<bf::Ref<bf::SceneObject>> daySlots;
  bf::Ref<bf::Button> claimButton;
  bf::Ref<bf::RichLabel> claimLabel;

  void SetCanvasShown(bool shown);
  bool CanvasShown() const;

  void OpenCalendar();
  void CloseCalendar();
  bool CalendarOpen() const { return panel && panel->ActiveSelf(); }
  // The claim control: claims today's prize, if one is waiting.
  void ClaimToday();
  // Rewrites the slots, the claim control and the badge from the calendar's state.
  void Refresh();

 protected:
  void Start() override;
  void Update() override;

 private:
  bool shownClaimable_ = false;
};
