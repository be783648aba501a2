#pragma once
#include "platform/core/Component.h"

// Paint the graphic on the same object with a colour of the global configuration when enabled.
class SetIconColor : public bf::Component {
 protected:
  void OnEnable() override;
};
class SetPrimaryColor : public bf::Component {
 protected:
  void OnEnable() override;
};
class SetTextColor : public bf::Component {
 protected:
  void OnEnable() override;
};
