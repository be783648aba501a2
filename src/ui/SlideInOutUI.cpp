#include "ui/SlideInOutUI.h"

#include "platform/tween/Tweens.h"

bf::Tween SlideInOutUI::ShowAnimation() { return bf::Tweens::LocalMoveX(GetTransform(), 0.0f, FadeInTime); }

// Off to the right of a 1080-wide reference screen.
bf::Tween SlideInOutUI::HideAnimation() { return bf::Tweens::LocalMoveX(GetTransform(), 1900.0f, FadeOutTime); }
