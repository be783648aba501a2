/*
 * Walks the canvases back to front, and builds both the draw list and the raycast targets from
 * that one walk. Visit starts at the sorted root canvases, and VisitNode goes down each tree,
 * passing on the element space and group effect. Targets are cached in drawing order by
 * RefreshTargets, so the raycasts read them backwards to find the top-most first.
 */
#include "platform/canvas/CanvasSystem.h"

#include <algorithm>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/UiMeshBuilder.h"
#include "platform/canvas/VerticalLayoutGroup.h"
#include "platform/core/SceneObject.h"

namespace bf {

namespace {

// One level of CanvasGroup::EffectOn, with the parents' result passed in so the walk need not
// climb again. An inherited alpha of 0.5 and an own alpha of 0.5 give 0.25, or 0.5 if a group here
// ignores its parents.
CanvasGroup::Effect ApplyGroups(const SceneObject* o, const CanvasGroup::Effect& inherited) {
  CanvasGroup::Effect own;
  bool ignore = false, any = false;
  for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    any = true;
    own.alpha *= g->alpha;
    own.interactable = own.interactable && g->interactable;
    own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
    ignore = ignore || g->ignoreParentGroups;
  }
  if (!any) return inherited;
  if (ignore) return own;
  return {inherited.alpha * own.alpha, inherited.interactable && own.interactable,
          inherited.blocksRaycasts && own.blocksRaycasts};
}

void VisitNode(SceneObject* o, const ElementSpace& space, const CanvasGroup::Effect& inherited,
               const std::function<void(const CanvasSystem::Element&)>& fn) {
  if (!o->ActiveInHierarchy()) return;
  CanvasSystem::Element e{o, space, ApplyGroups(o, inherited)};
  fn(e);
  // Layout must run before the loop below, which computes the children's spaces from their
  // rectangles.
  if (auto* layout = o->GetComponent<VerticalLayoutGroup>(); layout && layout->IsActiveAndEnabled())
    layout->Apply(space.rect);
  // The visitors only read the tree, so the children need no copy.
  for (SceneObject* c : o->Children()) {
    if (!c->ActiveInHierarchy()) continue;
    // Such a canvas is in SortedCanvases itself; going into it here would visit its elements
    // twice.
    if (auto* nested = c->GetComponent<Canvas>(); nested && nested->Enabled() && nested->IsRootCanvas()) continue;
    VisitNode(c, ChildSpace(space, *c), e.group, fn);
  }
}

}  // namespace

CanvasSystem::CanvasSystem() = default;

void CanvasSystem::AddCanvas(Canvas* c) {
  for (auto& r : canvases_)
    if (r.Get() == c) return;
  canvases_.emplace_back(c);
}

void CanvasSystem::RemoveCanvas(Canvas* c) {
  // Also sweeps out references whose canvas is gone.
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

std::vector<Canvas*> CanvasSystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (auto& r : canvases_)
    if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->EnableSerial() < b->EnableSerial();
  });
  return out;
}

void CanvasSystem::Visit(const std::function<void(const Element&)>& fn) {
  for (Canvas* c : SortedCanvases()) {
    SceneObject* o = c->Owner();
    ElementSpace s;
    if (!ComputeElementSpace(o, s)) continue;
    // Starts with the groups above the canvas only; VisitNode adds those on the canvas object,
    // which would otherwise count twice.
    CanvasGroup::Effect inherited = o->Parent() ? CanvasGroup::EffectOn(o->Parent()) : CanvasGroup::Effect{};
    VisitNode(o, s, inherited, fn);
  }
}

const DrawList2D& CanvasSystem::BuildDrawList() {
  // The returned reference is to this same list, so its contents last only until the next call.
  drawList_.Clear();
  UiMeshBuilder mesh(drawList_);
  Visit([&](const Element& e) {
    for (Graphic* g : e.object->GetComponents<Graphic>()) {
      if (!g->IsActiveAndEnabled()) continue;
      mesh.SetSpace(e.space, e.group.alpha);
      g->Populate(mesh, e.space);
    }
  });
  return drawList_;
}

void CanvasSystem::RefreshTargets() {
  targets_.clear();
  Visit([&](const Element& e) {
    // Leaves out this element only. Its children are still visited, and one whose group ignores
    // its parents can take raycasts again.
    if (!e.group.blocksRaycasts) return;
    for (Graphic* g : e.object->GetComponents<Graphic>())
      if (g->raycastTarget && g->IsActiveAndEnabled()) targets_.push_back({Ref<SceneObject>(e.object), Ref<Graphic>(g), e.space});
  });
}

std::vector<SceneObject*> CanvasSystem::RaycastAll(Vec2 px, bool fresh) {
  if (fresh) RefreshTargets();
  std::vector<SceneObject*> out;
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    SceneObject* o = it->object.Get();
    // The cache may be older than the scene: objects can be destroyed, switched off or made
    // non-targets since the refresh. Rectangles and group switches stay as they were then.
    if (!g || !o || !o->ActiveInHierarchy() || !g->IsActiveAndEnabled() || !g->raycastTarget) continue;
    // Graphics of one object are neighbours in the cache, so comparing with the last entry is
    // enough to list it once.
    if (g->HitTest(px, it->space) && (out.empty() || out.back() != o)) out.push_back(o);
  }
  return out;
}

SceneObject* CanvasSystem::Raycast(Vec2 px, bool fresh) {
  if (fresh) RefreshTargets();
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    SceneObject* o = it->object.Get();
    if (!g || !o || !o->ActiveInHierarchy() || !g->IsActiveAndEnabled() || !g->raycastTarget) continue;
    if (g->HitTest(px, it->space)) return o;
  }
  return nullptr;
}

void CanvasSystem::BeginFrame() {
  // Refreshed before the events, so that raycasts without fresh see this frame's layout.
  RefreshTargets();
  events_.Process(*this);
}

// The visitor is empty because the walk itself applies the layout groups; with none active, the
// walk is skipped.
void CanvasSystem::AfterLateUpdate() {
  // Layout groups settle before anything reads rectangles at the end of the frame.
  if (VerticalLayoutGroup::ActiveCount() > 0) Visit([](const Element&) {});
}

}  // namespace bf
