/*
 * Builds two overlays, a full-screen ad card and a banner strip, out of scene objects in the
 * current World. The handles to what is showing sit in one static Views, which the show, update
 * and hide calls share, so there is at most one card and one banner at a time. ShowCard leaves the
 * countdown blank and the close button hidden until SetCard fills them in, while a driver
 * component on the card's root passes on Escape and the per-frame callback. Wording is translated
 * as a view is built, so a translator has to be set before the view is shown.
 */
#include "platform/services/AdCardView.h"

#include "platform/canvas/Button.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/UiImage.h"
#include "platform/canvas/Sprites.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace bf {
namespace {

// The close button and the countdown belong to the card's tree; only card and banner are roots
// that get destroyed.
struct Views {
  Ref<SceneObject> card, close, banner;
  Ref<Label> countdown;
};
Views& V() {
  static Views v;
  return v;
}

// With equal anchors, size is the element's own size; with anchors from 0 to 1 it is added to the
// parent's, so {0, 0} fills the parent. Adds a component, so call it once per object.
RectTransform* Rect(SceneObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 pos = {0, 0},
                    Vec2 pivot = {0.5f, 0.5f}) {
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->sizeDelta = size;
  r->anchoredPosition = pos;
  return r;
}

SceneObject* Child(SceneObject* parent, const char* name) {
  return World::Current().CreateObject(name, parent);
}

// raycast decides whether the image takes taps. The rounded sprite is sliced so that its corners
// keep their shape on both the 900x1300 card and the 260x80 tag.
UiImage* Fill(SceneObject* o, Color c, bool rounded, bool raycast) {
  auto* img = o->AddComponent<UiImage>();
  img->color = c;
  img->raycastTarget = raycast;
  if (rounded) {
    img->sprite = Sprites::Load("Generated/RoundedRect");
    img->imageType = ImageType::Sliced;
  }
  return img;
}

// Empty until SetTranslator is called, and then Translated returns the text unchanged.
std::function<std::string(const std::string&)>& Translator() {
  static std::function<std::string(const std::string&)> fn;
  return fn;
}

std::string Translated(const std::string& text) { return Translator() ? Translator()(text) : text; }

Label* Text(SceneObject* o, const std::string& text, float size, Color c) {
  auto* l = o->AddComponent<Label>();
  l->text = text;
  l->fontSize = size;
  l->color = c;
  l->font = "DejaVuSans-Bold";
  return l;
}

// The root outlives scene loads, so a view stays up until it is hidden explicitly.
SceneObject* RootCanvas(const char* name) {
  World& w = World::Current();
  SceneObject* root = w.CreateObject(name);
  w.DontDestroyOnLoad(root);
  Rect(root, {0, 0}, {1, 1}, {0, 0});
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = AdCardView::kSortingOrder;
  root->AddComponent<CanvasScaler>();
  return root;
}

// The handle is cleared even when no World is left to destroy the object in.
void DestroyView(Ref<SceneObject>& o) {
  if (SceneObject* s = o.Get())
    if (World::HasCurrent()) World::Current().Destroy(s);
  o = {};
}

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.11f, 0.13f, 0.2f, 1};

}  // namespace

// Escape can also arrive as "back"; testing both in one condition gives a single call per frame.
// The key works even while the close button is hidden, so the callback has to decide whether
// closing is allowed yet.
void AdCardDriver::Update() {
  if (onEscape && (Input::GetKeyDown("Escape") || Input::GetKeyDown("back"))) onEscape();
  if (onFrame) onFrame();
}

// Any earlier card goes first. Without a current World nothing is built and neither callback is
// kept.
void AdCardView::ShowCard(FullScreenAd kind, std::function<void()> onClose, std::function<void()> onFrame) {
  HideCard();
  if (!World::HasCurrent()) return;
  Views& v = V();
  SceneObject* root = RootCanvas("AdCard");
  v.card = Ref<SceneObject>(root);
  // The backdrop takes every tap: nothing of the game under the ad can be pressed.
  SceneObject* backdrop = Child(root, "Backdrop");
  Rect(backdrop, {0, 0}, {1, 1}, {0, 0});
  Fill(backdrop, Color(0.02f, 0.03f, 0.08f, 0.96f), false, true);

  SceneObject* card = Child(root, "Card");
  Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 1300});
  Fill(card, kWhite, true, true);
  const bool rewarded = kind == FullScreenAd::Rewarded;
  SceneObject* tag = Child(card, "Tag");
  Rect(tag, {0.5f, 1}, {0.5f, 1}, {260, 80}, {-260, -80});
  Fill(tag, Color(1.0f, 0.82f, 0.25f, 1), true, false);
  Rect(Child(tag, "Text"), {0, 0}, {1, 1}, {0, 0});
  Text(tag->Find("Text"), "AD", 52, kInk);
  SceneObject* title = Child(card, "Title");
  Rect(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 300}, {0, 250});
  Text(title, Translated(rewarded ? "Rewarded video\nadvertisement" : "Advertisement"), 76, kInk);
  SceneObject* body = Child(card, "Body");
  Rect(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 200}, {0, 20});
  Text(body, Translated("Desktop ad network test ad"), 44, Color(0.35f, 0.38f, 0.47f, 1));
  SceneObject* count = Child(card, "Countdown");
  Rect(count, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 140}, {0, -230});
  v.countdown = Ref<Label>(Text(count, "", 60, Color(0.18f, 0.42f, 0.95f, 1)));

  SceneObject* close = Child(card, "Close");
  // The centre lies 95 units in from the card's top right corner and half the button is 75, which
  // leaves a 20-unit margin.
  Rect(close, {1, 1}, {1, 1}, {150, 150}, {-95, -95});
  Fill(close, kInk, true, true);
  auto* button = close->AddComponent<Button>();
  // The listener takes its own copy of onClose, so this must come before the std::move into the
  // driver below, which would leave it an empty function.
  button->onClick.AddListener([onClose] {
    if (onClose) onClose();
  });
  Rect(Child(close, "Text"), {0, 0}, {1, 1}, {0, 0});
  Text(close->Find("Text"), "X", 72, kWhite);
  close->SetActive(false);
  v.close = Ref<SceneObject>(close);

  auto* driver = root->AddComponent<AdCardDriver>();
  driver->onEscape = std::move(onClose);
  driver->onFrame = std::move(onFrame);
}

// Writes only what differs, so it can be called every frame; with no card up the handles give null
// and nothing happens.
void AdCardView::SetCard(const std::string& countdown, bool closable) {
  Views& v = V();
  if (Label* l = v.countdown.Get())
    if (l->text != countdown) l->text = countdown;
  if (SceneObject* c = v.close.Get())
    if (c->ActiveSelf() != closable) c->SetActive(closable);
}

void AdCardView::HideCard() {
  Views& v = V();
  DestroyView(v.card);
  v.close = {};
  v.countdown = {};
}

bool AdCardView::CardShown() { return V().card.Get() != nullptr; }

void AdCardView::ShowBanner(BannerAnchor anchor, Color background, std::function<void()> onClick) {
  HideBanner();
  if (!World::HasCurrent()) return;
  Views& v = V();
  SceneObject* root = RootCanvas("AdBanner");
  v.banner = Ref<SceneObject>(root);
  // Rows: top, centre, bottom; columns: left, centre, right (Centered is the middle of both).
  int row = 0, col = 1;
  // An anchor value not listed here keeps the starting row and column, top centre.
  switch (anchor) {
    case BannerAnchor::TopLeft: row = 0, col = 0; break;
    case BannerAnchor::TopCenter: row = 0, col = 1; break;
    case BannerAnchor::TopRight: row = 0, col = 2; break;
    case BannerAnchor::Centered: row = 1, col = 1; break;
    case BannerAnchor::CenterLeft: row = 1, col = 0; break;
    case BannerAnchor::CenterRight: row = 1, col = 2; break;
    case BannerAnchor::BottomLeft: row = 2, col = 0; break;
    case BannerAnchor::BottomCenter: row = 2, col = 1; break;
    case BannerAnchor::BottomRight: row = 2, col = 2; break;
  }
  // BottomRight, for instance, is row 2, column 2 and gives y = 0, x = 1. Using y as both anchor
  // and pivot keeps the strip inside the screen edge it touches.
  const float y = row == 0 ? 1.0f : row == 1 ? 0.5f : 0.0f;
  const float x = col * 0.5f;
  SceneObject* strip = Child(root, "Strip");
  // A phone banner is 320x50 points: full width on a portrait phone, however narrow the screen.
  Rect(strip, {0, y}, {1, y}, {0, kBannerHeight}, {0, 0}, {x, y});
  Fill(strip, background, false, true);
  auto* button = strip->AddComponent<Button>();
  button->onClick.AddListener([fn = std::move(onClick)] {
    if (fn) fn();
  });
  SceneObject* tag = Child(strip, "Tag");
  Rect(tag, {0, 0.5f}, {0, 0.5f}, {90, 60}, {70, 0});
  // Takes no taps itself, so the strip's button covers the tag as well.
  Fill(tag, Color(1.0f, 0.82f, 0.25f, 1), true, false);
  Rect(Child(tag, "Text"), {0, 0}, {1, 1}, {0, 0});
  Text(tag->Find("Text"), "AD", 36, kInk);
  SceneObject* line = Child(strip, "Text");
  // Between the tag and the right edge, wrapped and shrunk to fit a long translation.
  Rect(line, {0, 0}, {1, 1}, {-200, 0}, {60, 0});
  // The escape is a middle dot in UTF-8, and the translator receives exactly this string. Keep the
  // space after it: a following hex digit would be read as part of the escape.
  Label* l = Text(line, Translated("Banner ad \xC2\xB7 desktop ad network"), 40, kInk);
  l->autoSize = true;
  l->fontSizeMin = 28;
  l->fontSizeMax = 40;
}

void AdCardView::SetTranslator(std::function<std::string(const std::string&)> translate) {
  Translator() = std::move(translate);
}

void AdCardView::HideBanner() { DestroyView(V().banner); }
bool AdCardView::BannerShown() { return V().banner.Get() != nullptr; }

// Leaves the translator in place for later views.
void AdCardView::Clear() {
  HideCard();
  HideBanner();
}

}  // namespace bf
