#include "ui/DailyRewardsInterface.h"

#include "platform/canvas/Canvas.h"

void DailyRewardsInterface::SetCanvasShown(bool shown) {
  if (canvas) canvas->SetEnabled(shown);
}

bool DailyRewardsInterface::CanvasShown() const { return canvas && canvas->Enabled(); }
