#pragma once
#include <string>

#include "boot/GenericSingleton.h"
#include "platform/core/Ref.h"

namespace bf {
class Label;
}

// The interstitial pacing on screen, while the debug log is on (--debug).
class DebugCanvas : public GenericSingleton<DebugCanvas> {
 public:
  bf::Ref<bf::Label> DebugText;
  std::string sb;

  bool IsPersistant() const override { return true; }

 protected:
  void Update() override;
};
