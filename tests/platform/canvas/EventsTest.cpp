/*
 * Checks how pointer, key and scroll input finds its way to interface elements. Input is injected
 * in screen pixels, a Step processes it, and the tests then look at recorded events, click counts
 * or component state. The hit tests ask the CanvasSystem directly which element lies under a
 * point; the event tests build on that and check order, bubbling, dragging and selection. The
 * button tests cover Button and Toggle on top of both. Element sizes are in canvas units, two to a
 * pixel, so a 200 unit image covers 100 pixels.
 */
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/Toggle.h"

namespace bf {
namespace {

using HitTest = CanvasFixture;

// The middle of the 540x960 screen, where elements land by default, and a point near the edge that
// only full-screen elements cover.
const Vec2 kCentre{270, 480};
const Vec2 kCorner{10, 10};

TEST_F(HitTest, TopMostTargetRespectsSortingOrderAndSiblingOrder) {
  SceneObject* back = MakeCanvas("Back", 0);
  SceneObject* front = MakeCanvas("Front", 5);
  SceneObject* full = MakeImage("Full", back, {1080, 1920});
  SceneObject* small = MakeImage("Small", front, {200, 200});
  // Raycast works on a collected list of targets, so the list is built once after the objects
  // exist. The later calls pass true instead, because the scene has changed in between.
  Canvases().RefreshTargets();
  EXPECT_EQ(Canvases().Raycast(kCentre), small);
  // Small covers x 220 to 320 and y 430 to 530 in pixels, so the corner falls through to the
  // canvas behind.
  EXPECT_EQ(Canvases().Raycast(kCorner), full);
  EXPECT_EQ(Canvases().Raycast({-5, -5}), nullptr) << "off screen";
  EXPECT_EQ(Canvases().RaycastAll(kCentre), (std::vector<SceneObject*>{small, full}));

  back->GetComponent<Canvas>()->sortingOrder = 10;
  EXPECT_EQ(Canvases().Raycast(kCentre, true), full);

  // Inside one canvas later siblings are on top.
  SceneObject* later = MakeImage("Later", back, {100, 100});
  EXPECT_EQ(Canvases().Raycast(kCentre, true), later);
  later->GetComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(Canvases().Raycast(kCentre, true), full) << "not a raycast target: the pointer passes";
  // Only Small and Later could still be hit, and both lie around the centre.
  full->SetActive(false);
  EXPECT_EQ(Canvases().Raycast(kCorner, true), nullptr);
}

// An element can be hit when the groups from itself upwards all block, where a group with
// ignoreParentGroups ends the walk. If one lets rays through, the ray goes on to the canvas
// behind, so the expected hit is Under. In the fourth case the overlay's own group blocks and
// stops the walk before the non-blocking panel is reached.
TEST_F(HitTest, CanvasGroupsBlockOrLetThrough) {
  SceneObject* back = MakeCanvas("Back", 0);
  SceneObject* front = MakeCanvas("Front", 1);
  SceneObject* under = MakeImage("Under", back, {1080, 1920});
  SceneObject* panel = MakeRect("Panel", front, {600, 600});
  auto* group = panel->AddComponent<CanvasGroup>();
  SceneObject* overlay = MakeImage("Overlay", panel, {400, 400});

  struct Case {
    const char* name;
    bool panelBlocks;
    bool childGroup;       // a group on the overlay itself
    bool childBlocks;
    bool childIgnoresParents;
    SceneObject* expected;
  } cases[] = {
      {"blocking group", true, false, false, false, overlay},
      {"group lets rays through", false, false, false, false, under},
      {"nested group cannot re-enable under a non-blocking parent", false, true, true, false, under},
      {"nested group that ignores its parents blocks again", false, true, true, true, overlay},
      {"nested non-blocking group under a blocking parent", true, true, false, false, under},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    group->blocksRaycasts = c.panelBlocks;
    // Removes the group left by the previous case, so each round starts with no group on the
    // overlay, and a case without childGroup really has none.
    if (auto* g = overlay->GetComponent<CanvasGroup>()) world.DestroyImmediate(g);
    if (c.childGroup) {
      auto* g = overlay->AddComponent<CanvasGroup>();
      g->blocksRaycasts = c.childBlocks;
      g->ignoreParentGroups = c.childIgnoresParents;
    }
    EXPECT_EQ(Canvases().Raycast(kCentre, true), c.expected);
  }
}

TEST_F(HitTest, PointerOverUiIsLatchedWhenTheFrameStarts) {
  SceneObject* canvas = MakeCanvas("Canvas");
  // The centre sits 860 units above the middle and half the height is 100, which puts the upper
  // edge at 960, the top of the 1920 unit canvas.
  SceneObject* bar = MakeImage("Bar", canvas, {1080, 200}, {0, 860});  // top strip: y 0..100 px
  Input::InjectPointerMove(Input::kMousePointerId, {270, 50});
  Step();
  EXPECT_TRUE(UiEvents::IsPointerOverUi());
  // Hiding the element during the frame does not change this frame's answer.
  bar->SetActive(false);
  EXPECT_TRUE(UiEvents::IsPointerOverUi());
  Step();
  EXPECT_FALSE(UiEvents::IsPointerOverUi());
  bar->SetActive(true);
  // The bar is visible again before this frame starts, so the answer latched for the new pointer
  // is taken with it in place. Id 5 was never pressed and must not borrow the answer of id 4.
  Input::InjectPointerDown(4, {270, 50});
  Step();
  EXPECT_TRUE(UiEvents::IsPointerOverUi(4)) << "a finger is asked for by its id";
  EXPECT_FALSE(UiEvents::IsPointerOverUi(5));
}

// Records the events that reach an object.
class Recorder : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public DropHandler,
                 public ScrollHandler,
                 public SelectHandler,
                 public DeselectHandler,
                 public SubmitHandler,
                 public CancelHandler,
                 public MoveHandler {
 public:
  // One list for all handlers, so a comparison checks the order between different kinds of event
  // too. Tests clear it between phases to compare only what is new.
  std::vector<std::string> log;
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begindrag"); }
  void OnDrag(PointerEventData&) override { log.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { log.push_back("enddrag"); }
  void OnDrop(PointerEventData&) override { log.push_back("drop"); }
  void OnScroll(PointerEventData&) override { log.push_back("scroll"); }
  void OnSelect(BaseEventData&) override { log.push_back("select"); }
  void OnDeselect(BaseEventData&) override { log.push_back("deselect"); }
  void OnSubmit(BaseEventData&) override { log.push_back("submit"); }
  void OnCancel(BaseEventData&) override { log.push_back("cancel"); }
  void OnMove(AxisEventData& e) override { log.push_back(e.moveDir == MoveDirection::Left ? "move-left" : "move"); }
};

using Events = CanvasFixture;
using Log = std::vector<std::string>;

TEST_F(Events, PressReleaseClickHoverAndSelectionReachTheNearestHandler) {
  SceneObject* canvas = MakeCanvas("Canvas");
  // Has only a RectTransform and no image, so it is not hit itself; it gets its events through the
  // child.
  SceneObject* handler = MakeRect("Handler", canvas, {400, 400});
  auto* rec = handler->AddComponent<Recorder>();
  // The hit is a child without handlers: events bubble up to the parent.
  MakeImage("Picture", handler, {400, 400});

  Input::InjectPointerMove(Input::kMousePointerId, kCentre);
  Step();
  EXPECT_EQ(rec->log, (Log{"enter"}));
  rec->log.clear();
  Input::InjectPointerDown(Input::kMousePointerId, kCentre);
  Step();
  Input::InjectPointerUp(Input::kMousePointerId, kCentre);
  Step();
  // Selection happens before the down event, and the click follows the up event in the same frame.
  EXPECT_EQ(rec->log, (Log{"select", "down", "up", "click"}));
  rec->log.clear();

  // Keys go to the element selected by the press above. Both arrive in one frame, and the move is
  // delivered before the submit although Return was injected first.
  Input::InjectKey("Return", true);
  Input::InjectKey("Left", true);
  Step();
  EXPECT_EQ(rec->log, (Log{"move-left", "submit"}));
  rec->log.clear();
  Input::InjectKey("Escape", true);
  Step();
  EXPECT_EQ(rec->log, (Log{"cancel"}));
  rec->log.clear();

  Input::InjectScroll({0, 1});
  Step();
  EXPECT_EQ(rec->log, (Log{"scroll"}));
  rec->log.clear();

  // Pressing on nothing leaves the element and clears the selection.
  Input::InjectPointerMove(Input::kMousePointerId, kCorner);
  Input::InjectPointerDown(Input::kMousePointerId, kCorner);
  Step();
  // The pointer leaves first, then the press on empty space drops the selection; both happen in
  // one frame.
  EXPECT_EQ(rec->log, (Log{"exit", "deselect"}));
  EXPECT_EQ(UiEvents::Selected(), nullptr);
}

TEST_F(Events, DragPastTheThresholdCancelsTheClickAndDrops) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* source = MakeImage("Source", canvas, {200, 200}, {-300, 0});
  SceneObject* target = MakeImage("Target", canvas, {200, 200}, {300, 0});
  auto* src = source->AddComponent<Recorder>();
  auto* dst = target->AddComponent<Recorder>();
  // 300 units are 150 pixels, so the centres lie at 270 - 150 = 120 and 270 + 150 = 420. The
  // images are 100 pixels wide and do not touch.
  Vec2 srcPx{120, 480}, dstPx{420, 480};

  Input::InjectPointerMove(Input::kMousePointerId, srcPx);
  Input::InjectPointerDown(Input::kMousePointerId, srcPx);
  Step();
  Input::InjectPointerMove(Input::kMousePointerId, srcPx + Vec2(4, 0));
  Step();
  EXPECT_EQ(src->log, (Log{"enter", "select", "down"})) << "below the threshold nothing drags yet";
  Input::InjectPointerMove(Input::kMousePointerId, dstPx);
  Step();
  Input::InjectPointerUp(Input::kMousePointerId, dstPx);
  Step();
  // The pointer has left the source when the drag begins, yet drag, up and enddrag still go to the
  // source. There is no click in the list, because the drag took its place.
  EXPECT_EQ(src->log, (Log{"enter", "select", "down", "exit", "begindrag", "drag", "up", "enddrag"}));
  EXPECT_EQ(dst->log, (Log{"enter", "drop"}));
}

TEST_F(Events, DestroyingTheHandlerDuringItsOwnEventIsSafe) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* button = MakeImage("Button", canvas, {300, 300});
  auto* b = button->AddComponent<Button>();
  int clicks = 0;
  // The listener destroys the object whose onClick is being invoked, so neither the dispatch nor
  // the button may touch the button after the call. The remaining frames also run without it, and
  // the count has to stay at 1.
  b->onClick.AddListener([&] {
    ++clicks;
    world.DestroyImmediate(button);
  });
  Input::InjectTap(kCentre);
  Step(3);
  EXPECT_EQ(clicks, 1);
}

using ButtonTest = CanvasFixture;

TEST_F(ButtonTest, ClickNeedsDownAndUpOverTheButton) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* o = MakeImage("Button", canvas, {300, 200});
  auto* button = o->AddComponent<Button>();
  int clicks = 0;
  int id = button->onClick.AddListener([&] { ++clicks; });

  struct Case {
    const char* name;
    Vec2 down, up;
    int clicks;
  } cases[] = {
      {"down and up over it", kCentre, kCentre + Vec2(20, 10), 1},
      {"down over it, up elsewhere", kCentre, kCorner, 0},
      {"down elsewhere, up over it", kCorner, kCentre, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    Input::InjectPointerMove(Input::kMousePointerId, c.down);
    Input::InjectPointerDown(Input::kMousePointerId, c.down);
    // Press, move and release get a frame of their own, so the press is handled at the first
    // position before the pointer moves on.
    Step();
    Input::InjectPointerMove(Input::kMousePointerId, c.up);
    Step();
    Input::InjectPointerUp(Input::kMousePointerId, c.up);
    Step();
    EXPECT_EQ(clicks, c.clicks);
  }

  clicks = 0;
  Input::InjectTap(kCentre);
  Step(2);
  EXPECT_EQ(clicks, 1) << "a scripted tap clicks like the mouse";

  clicks = 0;
  Input::InjectPointerDown(2, kCentre);
  Step();
  Input::InjectPointerUp(2, kCentre);
  Step();
  EXPECT_EQ(clicks, 1) << "a finger clicks too";

  // The count is not reset here: it stays at the 1 from the finger, which shows that the tap no
  // longer reaches the removed listener.
  button->onClick.RemoveListener(id);
  Input::InjectTap(kCentre);
  Step(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableOrCoveredButtonsDoNotClick) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* holder = MakeRect("Holder", canvas, {600, 600});
  auto* group = holder->AddComponent<CanvasGroup>();
  SceneObject* o = MakeImage("Button", holder, {300, 200});
  auto* button = o->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // Runs a full tap with press and release. The count is never reset in this test, so it must stay
  // at 0 through the first two taps, reach 1 on the third and remain there.
  auto tap = [&] {
    Input::InjectTap(kCentre);
    Step(2);
  };

  button->interactable = false;
  tap();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
  button->interactable = true;
  group->interactable = false;
  tap();
  EXPECT_EQ(clicks, 0) << "a non-interactable group disables the controls inside";
  group->interactable = true;
  tap();
  EXPECT_EQ(clicks, 1);

  SceneObject* cover = MakeCanvas("Popup", 3);
  // It has no handler of its own. Being the topmost hit is enough to keep the press from the
  // button on the lower canvas.
  MakeImage("Blocker", cover, {1080, 1920});
  tap();
  EXPECT_EQ(clicks, 1) << "an element on a higher canvas takes the press";
}

TEST_F(ButtonTest, PressedTintWhileHeld) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* o = MakeImage("Button", canvas, {300, 200});
  auto* button = o->AddComponent<Button>();
  auto* image = o->GetComponent<UiImage>();
  image->color = Color(0.2f, 0.4f, 1.0f, 1.0f);
  Input::InjectPointerMove(Input::kMousePointerId, kCentre);
  Input::InjectPointerDown(Input::kMousePointerId, kCentre);
  Step();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->tint, button->colors.pressedColor);
  // The image's own blue is 1.0, so the drawn blue, colour times tint, equals the blue of
  // pressedColor.
  EXPECT_NEAR(image->DrawColor().b, 0.78f, 1e-5f);
  Input::InjectPointerUp(Input::kMousePointerId, kCentre);
  Step();
  EXPECT_FALSE(button->IsPressed());
  // Only the pressed tint is ruled out, because the pointer still rests on the button after the
  // release.
  EXPECT_NE(image->tint, button->colors.pressedColor);
  // The tint is checked without a Step in between, so SetInteractable has to apply it at once.
  button->SetInteractable(false);
  EXPECT_EQ(image->tint, button->colors.disabledColor);
}

TEST_F(ButtonTest, ToggleFlipsAndTellsItsListeners) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* o = MakeImage("Switch", canvas, {300, 200});
  SceneObject* check = MakeImage("Check", o, {100, 100});
  // The mark lies over the middle of the switch. With its raycast target off, the tap hits the
  // switch's own image.
  check->GetComponent<UiImage>()->raycastTarget = false;
  auto* toggle = o->AddComponent<Toggle>();
  toggle->graphic.Reset(check->GetComponent<UiImage>());
  std::vector<bool> seen;
  int id = toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

  // The toggle starts switched on, so the first tap turns it off and the second on again.
  Input::InjectTap(kCentre);
  Step(2);
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(check->GetComponent<UiImage>()->Enabled()) << "the check mark hides when off";
  Input::InjectTap(kCentre);
  Step(2);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  toggle->SetIsOn(true);
  EXPECT_EQ(seen.size(), 2u) << "no change, no call";
  // Changes the value silently. The next SetIsOn(true) is therefore a real change and makes the
  // third call, whereas the one before it found the toggle already on and made none.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(seen.size(), 2u);
  toggle->SetIsOn(true);
  EXPECT_EQ(seen.back(), true);
  toggle->onValueChanged.RemoveListener(id);
  toggle->SetIsOn(false);
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace bf
