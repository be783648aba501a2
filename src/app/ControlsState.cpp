/*
 * Tells, as JSON, what a player could press and read on the current screen. Both lists come from a
 * walk over the elements of the CanvasSystem: ReachableControls first gathers candidates and then
 * casts a ray at each one's centre, while ScreenTexts measures the glyphs of each label as it
 * goes. PressPathOf names the elements in both lists, trying a short path and checking that it
 * leads back to the same object. Nothing is kept between calls, and without a world or a canvas
 * system both lists are empty.
 */
#include "app/ControlsState.h"

#include <algorithm>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/PointerEvents.h"
#include "platform/canvas/Selectable.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StateReport.h"
#include "platform/core/World.h"
#include "ui/ControlBindings.h"
#include "ui/TapDownButton.h"

using nlohmann::json;

namespace bf::app {

namespace {

bool OwnsRootCanvas(const SceneObject* o) {
  auto* c = o->GetComponent<Canvas>();
  return c && c->IsRootCanvas();
}


// Looks a path up by root name first, then by Find below that root. Objects are compared, not
// names, so a path that leads to a namesake gives false. Without a slash the whole path is the
// root's name.
bool Resolves(const std::string& path, const SceneObject* element) {
  if (!World::HasCurrent()) return false;
  const size_t slash = path.find('/');
  SceneObject* root = World::Current().FindObjectByName(path.substr(0, slash));
  if (!root) return false;
  return (slash == std::string::npos ? root : root->Find(path.substr(slash + 1))) == element;
}

// Maps all four corners, because two opposite ones would not bound an element that is turned on
// the screen. The huge start values give way to the first corner.
UiRect ScreenBounds(const ElementSpace& s) {
  const UiRect& r = s.rect;
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec2 c : {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y + r.height)}) {
    const Vec2 p = s.ToScreen(c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Writes one to four bytes per code point. The inline sprite mark U+FFFC takes the three-byte
// branch and becomes EF BF BC.
std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Four bare numbers in braces make a JSON array, not an object.
json RectJson(const UiRect& r) { return {r.x, r.y, r.width, r.height}; }

// A control noted during the walk and tested after it; the kind decides what the ray must hit for
// the control to count.
struct Candidate {
  SceneObject* object;
  UiRect rect;
  enum class Kind { Click, Down, OutsideUi } kind;
};

}  // namespace

// The element must not be null: with an empty chain, chain.size() - 1 would wrap round. When
// neither a pop-up nor a root canvas is found, the path starts at the topmost object.
std::string PressPathOf(const SceneObject* element) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = element; o; o = o->Parent()) chain.push_back(o);
  // chain: element ... top. The root is the nearest pop-up above the element, else the screen
  // under a canvas named plainly "Canvas", else the canvas itself.
  size_t root = chain.size() - 1;
  bool found = false;
  // A pop-up is pressed from its own name: its buttons sit in its "Body".
  for (size_t i = 1; i < chain.size() && !found; ++i)
    if (chain[i - 1]->Name() == "Body" && chain[i]->Parent() && !OwnsRootCanvas(chain[i])) root = i, found = true;
  // For ShopBack under Shop under "Canvas" the canvas is met at i = 2, so root becomes 1 and the
  // path is "Shop/ShopBack". The i > 0 test keeps the index valid when the element is that canvas
  // itself.
  for (size_t i = 0; i < chain.size() && !found; ++i) {
    if (!OwnsRootCanvas(chain[i])) continue;
    root = (chain[i]->Name() == "Canvas" && i > 0) ? i - 1 : i;
    found = true;
  }
  auto join = [&](size_t from) {
    std::string p = chain[from]->Name();
    for (size_t i = from; i-- > 0;) p += "/" + chain[i]->Name();
    return p;
  };
  std::string path = join(root);
  if (Resolves(path, element)) return path;
  // A name met earlier in the scene: the full path from the top always resolves to this one.
  return join(chain.size() - 1);
}

// Works in two passes, since whether a control is covered depends on elements drawn after it.
json ReachableControls() {
  json out = json::array();
  if (!World::HasCurrent()) return out;
  auto* canvases = World::Current().GetSystem<CanvasSystem>();
  if (!canvases) return out;
  std::vector<Candidate> found;  // back to front
  canvases->Visit([&](const CanvasSystem::Element& e) {
    SceneObject* o = e.object;
    if (!e.group.blocksRaycasts) return;
    // An enabled Selectable settles the element here: one that is not interactable is left out and
    // never tried as a press-down control below.
    if (auto* s = o->GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) {
      if (s->IsInteractable() && UiExecute::Has<PointerClickHandler>(o))
        found.push_back({o, ScreenBounds(e.space), Candidate::Kind::Click});
      return;
    }
    if (auto* d = o->GetComponent<PointerDownAction>(); d && d->IsActiveAndEnabled())
      found.push_back({o, ScreenBounds(e.space), Candidate::Kind::Down});
    // The tap-to-play area takes presses that land on no element; its caption marks it.
    if (auto* t = o->GetComponent<TapDownButton>(); t && t->IsActiveAndEnabled())
      if (SceneObject* area = o->Find("TapToPlay"); area && area->ActiveInHierarchy()) {
        // The caption is a child of the visited element, so e.space does not fit it and its own
        // space is worked out.
        ElementSpace s;
        if (ComputeElementSpace(area, s)) found.push_back({area, ScreenBounds(s), Candidate::Kind::OutsideUi});
      }
  });
  canvases->RefreshTargets();
  // Walking the back-to-front list in reverse puts the topmost control first.
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    if (it->rect.width < 1.0f || it->rect.height < 1.0f) continue;
    SceneObject* hit = canvases->Raycast(it->rect.Center());
    bool reached = false;
    // Comparing the handler with the candidate, not the hit object itself, lets a hit on a part of
    // a button count for the button. When a pop-up covers the centre, the handler is another one
    // and the control is dropped.
    switch (it->kind) {
      case Candidate::Kind::Click: reached = UiExecute::GetHandler<PointerClickHandler>(hit) == it->object; break;
      case Candidate::Kind::Down: reached = UiExecute::GetHandler<PointerDownHandler>(hit) == it->object; break;
      case Candidate::Kind::OutsideUi: reached = hit == nullptr; break;
    }
    if (!reached) continue;
    const UiRect r = it->rect;
    out.push_back({{"path", PressPathOf(it->object)}, {"rect", RectJson(r)}});
  }
  return out;
}

json ScreenTexts() {
  json out = json::array();
  if (!World::HasCurrent()) return out;
  auto* canvases = World::Current().GetSystem<CanvasSystem>();
  if (!canvases) return out;
  canvases->Visit([&](const CanvasSystem::Element& e) {
    if (e.group.alpha < 0.05f) return;
    for (Label* label : e.object->GetComponents<Label>()) {
      // The label's two alphas multiply: 0.2 and 0.2 give 0.04, which is under the limit, so the
      // text is left out.
      if (!label->IsActiveAndEnabled() || label->Text().empty() || label->color.a * label->tint.a < 0.05f) continue;
      const UiRect& r = e.space.rect;
      const TextLayout& layout = label->LayoutFor(r.Size(), e.space.PixelScale());
      if (layout.quads.empty()) continue;
      // As drawn: the layout's y runs down from the top of the rectangle.
      const float top = r.y + r.height;
      // Bounds the glyph quads, not the label's rectangle, which can be much larger than its text.
      // With r.y 100 and height 50, top is 150, and a quad from y 10 to 30 covers 120 to 140.
      Vec2 lo(1e30f), hi(-1e30f);
      for (const TextQuad& q : layout.quads)
        for (Vec2 c : {Vec2(r.x + q.min.x, top - q.max.y), Vec2(r.x + q.max.x, top - q.min.y)}) {
          const Vec2 p = e.space.ToScreen(c);
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      json lines = json::array();
      for (const std::u32string& l : layout.lines) lines.push_back(Utf8(l));
      json item = {{"path", PressPathOf(e.object)},
                   {"text", label->Text()},
                   {"rect", RectJson({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y})},
                   {"lines", lines},
                   {"control", nullptr},
                   {"controlRect", nullptr}};
      // Starts at the label's own object and stops at the nearest Selectable, enabled or not. If
      // that one's space cannot be computed, both control fields stay null.
      for (SceneObject* up = e.object; up; up = up->Parent())
        if (up->GetComponent<Selectable>()) {
          ElementSpace cs;
          if (ComputeElementSpace(up, cs)) {
            item["control"] = PressPathOf(up);
            item["controlRect"] = RectJson(ScreenBounds(cs));
          }
          break;
        }
      out.push_back(std::move(item));
    }
  });
  return out;
}

void AddControlStateFields() {
  StateReport::Set("controls", [] { return ReachableControls(); });
  StateReport::Set("texts", [] { return ScreenTexts(); });
}

}  // namespace bf::app
