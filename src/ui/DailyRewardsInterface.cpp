/*
 * Draws the daily-reward calendar from the state of the calendar component and passes the player's
 * claim to it. Refresh is the one place that writes the badge, slots and claim control; Start,
 * opening, claiming and a change seen by Update all lead there. Update also decides each frame
 * whether the gift may show, and closes the panel during play.
 */
#include "ui/DailyRewardsInterface.h"

#include <string>

#include "audio/VibrationManager.h"
#include "localization/LocalizedText.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RichLabel.h"
#include "platform/tween/Tweens.h"
#include "shop/DailyRewards.h"
#include "ui/Uimanager.h"

namespace {

void Show(bf::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Only the unit "Coins" shows its amount; any other unit reads as the localized word for a skin.
std::string PrizeText(const DailyPrize& p) {
  if (p.unit == "Coins") return std::to_string(p.amount) + " <sprite index=0>";
  return LocalizedText::GetLocalizedText("Skin");
}

}  // namespace

// Hiding the canvas also closes the panel, so that showing the canvas again does not bring back an
// open calendar.
void DailyRewardsInterface::SetCanvasShown(bool shown) {
  if (canvas) canvas->SetEnabled(shown);
  if (!shown) CloseCalendar();
}

bool DailyRewardsInterface::CanvasShown() const { return canvas && canvas->Enabled(); }

void DailyRewardsInterface::Start() { Refresh(); }

void DailyRewardsInterface::Update() {
  Uimanager* ui = Uimanager::HasInstance() ? Uimanager::Instance() : nullptr;
  const bool inPlay = ui && !ui->isInMenu;
  // The daily canvas draws above the screens: the gift shows only on the screens laid out with
  // room for it (home, win, game over), and steps aside for the outfit offer.
  bool roomForGift = true;
  if (ui) {
    const SCREEN_TYPE s = ui->currenScreen;
    roomForGift = s == SCREEN_TYPE::Home || s == SCREEN_TYPE::Winscreen || s == SCREEN_TYPE::GameOver;
  }
  const bool hidden = inPlay || !roomForGift || (ui && ui->IsNewItemOpen());
  // SetActive is called only when the state has to change. Without a Uimanager nothing hides the
  // gift.
  if (gift && gift->ActiveSelf() == hidden) gift->SetActive(!hidden);
  if (inPlay) CloseCalendar();
  // The day can turn while the game runs: the badge and an open panel follow.
  const bool claimable = calendar && calendar->IsClaimable();
  if (claimable != shownClaimable_) Refresh();
}

void DailyRewardsInterface::OpenCalendar() {
  if (!panel) return;
  Refresh();
  panel->SetActive(true);
  bf::Transform& t = panel->GetTransform();
  // A tween left from an earlier opening would go on writing the scale, so it is killed before the
  // panel starts again from zero. OutBack swells slightly past full size before settling at 1.
  bf::Tweens::KillTweensOf(t);
  t.SetLocalScale(bf::Vec3(0.0f));
  bf::Tweens::ScaleTo(t, 1.0f, 0.3f).SetEase(bf::Ease::OutBack).SetUpdate(true);
}

void DailyRewardsInterface::CloseCalendar() { Show(panel.Get(), false); }

void DailyRewardsInterface::ClaimToday() {
  // A refused claim changes nothing: no vibration and no redraw.
  if (!calendar || !calendar->Claim()) return;
  VibrationManager::Instance()->DoButtonClick();
  Refresh();
}

void DailyRewardsInterface::Refresh() {
  const bool claimable = calendar && calendar->IsClaimable();
  // Remembered even without a calendar, so that Update calls Refresh again only when the value
  // flips.
  shownClaimable_ = claimable;
  Show(badge.Get(), claimable);
  if (!calendar) return;
  const int claimed = calendar->ClaimedThisWeek();
  const int next = calendar->NextDay();
  for (size_t i = 0; i < daySlots.size(); ++i) {
    bf::SceneObject* slot = daySlots[i].Get();
    if (!slot) continue;
    const int day = static_cast<int>(i) + 1;
    if (bf::SceneObject* title = slot->Find("Title"))
      if (auto* l = title->GetComponent<bf::RichLabel>())
        l->SetText(LocalizedText::GetLocalizedText("Day {0}", std::to_string(day)));
    if (bf::SceneObject* prize = slot->Find("Prize"))
      if (auto* l = prize->GetComponent<bf::RichLabel>(); l && i < calendar->rewards.size())
        l->SetText(PrizeText(calendar->rewards[i]));
    // With two days claimed and day 3 waiting, slots 0 and 1 get the check and slot 2 the frame.
    // Once nothing is claimable no slot is framed.
    Show(slot->Find("Check"), day <= claimed);
    Show(slot->Find("Today"), claimable && day == next);
  }
  if (claimButton) claimButton->SetInteractable(claimable);
  if (claimLabel)
    claimLabel->SetText(claimable ? LocalizedText::GetLocalizedText("CLAIM")
                                  : LocalizedText::GetLocalizedText("Come back tomorrow"));
}
