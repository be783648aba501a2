#pragma once
#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace bf {

// A world with a 540x960 screen and helpers to build interface trees laid out for the phone
// reference resolution 1080x1920 (so one canvas unit is half a pixel).
class CanvasFixture : public ::testing::Test {
 protected:
  CanvasFixture() {
    Screen::SetSize(540, 960);
    RegisterCanvasTypes();
    world.AddSystem<InputSystem>();
  }

  SceneObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    SceneObject* o = world.CreateObject(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    o->AddComponent<CanvasScaler>();
    return o;
  }

  // An element with a RectTransform; anchors default to the parent's centre.
  SceneObject* MakeRect(const std::string& name, SceneObject* parent, Vec2 size, Vec2 pos = {0, 0},
                        Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    SceneObject* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    return o;
  }

  SceneObject* MakeImage(const std::string& name, SceneObject* parent, Vec2 size, Vec2 pos = {0, 0}) {
    SceneObject* o = MakeRect(name, parent, size, pos);
    o->AddComponent<UiImage>();
    return o;
  }

  CanvasSystem& Canvases() { return *world.GetSystem<CanvasSystem>(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(1.0 / 60.0);
  }

  World world;
};

inline void ExpectRectNear(const UiRect& r, float x, float y, float w, float h, float eps = 1e-3f) {
  EXPECT_NEAR(r.x, x, eps);
  EXPECT_NEAR(r.y, y, eps);
  EXPECT_NEAR(r.width, w, eps);
  EXPECT_NEAR(r.height, h, eps);
}

}  // namespace bf
