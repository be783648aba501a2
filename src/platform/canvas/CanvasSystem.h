#pragma once
#include <functional>
#include <vector>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/DrawList.h"
#include "platform/canvas/ElementSpace.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/Graphic.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace bf {

class Canvas;
class Graphic;
class World;

// The interface's engine system: lays out the canvases, processes pointer events at the start of
// every frame (after input), and builds the draw list on demand for the renderer.
class CanvasSystem : public EngineSystem {
 public:
  CanvasSystem();
  void BeginFrame() override;
  void AfterLateUpdate() override;
  int Order() const override { return -900; }

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  // Canvases that draw by themselves, back to front.
  std::vector<Canvas*> SortedCanvases() const;

  // One element visited in drawing order.
  struct Element {
    SceneObject* object;
    ElementSpace space;
    CanvasGroup::Effect group;
  };
  // Visits every active element of every canvas, back to front, applying layout groups on the
  // way.
  void Visit(const std::function<void(const Element&)>& fn);

  // Everything the interface draws, back to front (rebuilt by each call).
  const DrawList2D& BuildDrawList();
  const DrawList2D& LastDrawList() const { return drawList_; }

  // Top-most raycast target under px: the raycast targets as of the last RefreshTargets (the
  // start of the frame), unless fresh is set.
  SceneObject* Raycast(Vec2 px, bool fresh = false);
  // Every raycast target under px, top-most first.
  std::vector<SceneObject*> RaycastAll(Vec2 px, bool fresh = false);
  void RefreshTargets();

  EventSystem& Events() { return events_; }

 private:
  struct Target {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    ElementSpace space;
  };
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Target> targets_;  // back to front
  DrawList2D drawList_;
  EventSystem events_;
};

}  // namespace bf
