#include "ui/CreditsUI.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/Asset.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Application.h"
#include "platform/tween/Tweens.h"
#include "ui/ComponentExtensions.h"

std::string CreditsUI::LoadCredits(std::string_view language) {
  std::shared_ptr<bf::TextAsset> text;
  // Only a language name the engine knows becomes part of a resource path.
  if (auto known = bf::KnownLanguageName(language); known && *known == language)
    text = bf::Resources::Load<bf::TextAsset>("Credits/Credits_" + std::string(language));
  // Reached for an unknown language and also for a known one without a resource; if English is
  // missing too, the result is an empty string.
  if (!text) text = bf::Resources::Load<bf::TextAsset>("Credits/Credits_English");
  return text ? text->text : std::string();
}

void CreditsUI::Awake() {
  creditsString = LoadCredits(bf::Application::SystemLanguage());
  // The roll follows the panel's shown and hidden events.
  OnActivate.listeners.AddListener([this] { OnActivatePanel(); });
  OnDeactivate.listeners.AddListener([this] { OnDectivatePanel(); });
  UIPanel::Awake();
}

void CreditsUI::OnActivatePanel() {
  ComponentExtensions::SetText(CreditsText.Get(), creditsString);
  auto* self = Owner()->GetComponent<bf::RectTransform>();
  bf::SceneObject* parent = Owner()->Parent();
  bf::Canvas* canvas = Owner()->GetComponentInParent<bf::Canvas>();
  if (self && parent && canvas) {
    // As wide as the canvas beside the element before it.
    float beside = 0.0f;
    const auto& kids = parent->Children();
    for (size_t i = 1; i < kids.size(); ++i)
      if (kids[i] == Owner())
        if (auto* prev = kids[i - 1]->GetComponent<bf::RectTransform>()) beside = prev->Size().x;
    self->SetSizeWithCurrentAnchors(bf::Vec2(canvas->Size().x - beside, self->Size().y));
  }
  bf::RectTransform* roll = CreditsRollPanel ? CreditsRollPanel->GetComponent<bf::RectTransform>() : nullptr;
  if (!roll || !self || CreditsRollTime <= 0.0f) return;
  if (!haveStart_) startY_ = roll->anchoredPosition.y;
  haveStart_ = true;
  // No empty screen at either end of the loop: the roll starts with its title already in view
  // and starts over as its last line leaves the top.
  float textHeight = roll->Size().y;
  if (bf::Label* l = CreditsText.Get()) textHeight = l->LayoutFor(roll->Size(), 1.0f).size.y;
  // The roll's top from the panel's middle: a fifth of the panel above it at the start, and
  // the text's height past the top edge at the end.
  const float start = 0.2f * self->Size().y;
  const float end = 0.5f * self->Size().y + textHeight + 20.0f;
  roll->anchoredPosition.y = start;
  bf::Tweens::To<float>(roll, [roll] { return roll->anchoredPosition.y; },
                        [roll](float y) { roll->anchoredPosition.y = y; }, end, CreditsRollTime)
      .SetSpeedBased()
      .SetEase(bf::Ease::Linear)
      .SetLoops(-1, bf::LoopType::Restart)
      .SetId("CreditsRoll");
}

void CreditsUI::OnDectivatePanel() {
  bf::Tweens::Kill("CreditsRoll");
  if (bf::RectTransform* roll = CreditsRollPanel ? CreditsRollPanel->GetComponent<bf::RectTransform>() : nullptr)
    if (haveStart_) roll->anchoredPosition.y = startY_;
}
