#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "ui/UIPanel.h"

namespace bf {
class Label;
class SceneObject;
}  // namespace bf

// The credits: the text for the device language ("Credits/Credits_<Language>", English when
// there is none), rolling upwards without end while the panel is shown.
class CreditsUI : public UIPanel {
 public:
  bf::Ref<bf::SceneObject> CreditsRollPanel;
  bf::Ref<bf::Label> CreditsText;
  std::string creditsString;
  float CreditsRollTime = 60.0f;  // interface units per second

  // The text resource for a language name; English for a language without credits.
  static std::string LoadCredits(std::string_view language);

  void OnActivatePanel();
  void OnDectivatePanel();

 protected:
  void Awake() override;

 private:
  float startY_ = 0.0f;  // where the roll begins: its authored place
  bool haveStart_ = false;
};
