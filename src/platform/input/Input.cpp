/*
 * Turns input events into a state that stays fixed for the length of a frame. The Inject calls and
 * ReleaseAll only append to a queue; Latch drains it once per frame into pointers, extra buttons,
 * keys and scroll, and the getters read the result. Queue and state share one static object
 * without a lock, so injection, latching and reading must not run at the same time. Pressed and
 * released flags last from one Latch to the next, so Latch has to run exactly once per frame,
 * before code that reads input.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace bf {

// Consulted only when a Down is applied, so turning it off does not drop fingers that are already
// held.
bool Input::multiTouchEnabled = true;

namespace {

enum class EventKind { Down, Up, Move, MouseButton, Scroll, Key, ReleaseAll };

struct QueuedEvent {
  EventKind kind = EventKind::Move;
  int id = 0;
  Vec2 pos{0.0f};
  int button = 0;
  bool down = false;
  std::string key;
  // Number of Latch calls that pass over the event before one applies it.
  int delayFrames = 0;
};

// down and up mark changes within one frame, held the state after its last event. A press and
// release applied in the same frame leave down and up true and held false.
struct KeyState {
  bool held = false;
  bool down = false;
  bool up = false;
};

struct ButtonState {
  bool held = false;
  bool down = false;
  bool up = false;
};

struct InputState {
  std::vector<QueuedEvent> queue;
  std::vector<PointerState> pointers;  // mouse first when present, then fingers in press order
  std::set<int> ignoredFingers;        // fingers refused while multi-touch is off
  std::map<std::string, KeyState> keys;
  // Indexed by button number; slot 0 stays idle because button 0 is kept as the mouse pointer's
  // state.
  ButtonState extraButtons[3];
  Vec2 scroll{0.0f};
  bool anyKeyDown = false;
};

InputState& S() {
  static InputState s;
  return s;
}

// Used both when storing and when looking up, so key names match in any case. The cast to unsigned
// char is needed because tolower is undefined for negative char values.
std::string KeyName(std::string_view name) {
  std::string k(name);
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

PointerState* Find(int id) {
  for (auto& p : S().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

// The mouse goes to the front and fingers to the back, which keeps fingers in press order. The
// reference is valid only until the pointer list next grows or shrinks.
PointerState& FindOrAdd(int id) {
  if (PointerState* p = Find(id)) return *p;
  PointerState p;
  p.id = id;
  p.isTouch = id != Input::kMousePointerId;
  auto& v = S().pointers;
  if (!p.isTouch) {
    v.insert(v.begin(), p);
    return v.front();
  }
  v.push_back(p);
  return v.back();
}

bool AnyFingerHeld() {
  for (auto& p : S().pointers)
    if (p.isTouch && p.held) return true;
  return false;
}

void Apply(const QueuedEvent& e) {
  auto& s = S();
  switch (e.kind) {
    case EventKind::Down: {
      bool finger = e.id != Input::kMousePointerId;
      // A repeated Down for the finger already held still passes. A refused id is remembered until
      // its Up, so its moves stay ignored even if the first finger lifts meanwhile.
      if (finger && !Input::multiTouchEnabled && AnyFingerHeld() && !(Find(e.id) && Find(e.id)->held)) {
        s.ignoredFingers.insert(e.id);
        return;
      }
      PointerState& p = FindOrAdd(e.id);
      p.position = e.pos;
      p.pressPosition = e.pos;
      if (!p.held) p.pressedThisFrame = true;
      p.held = true;
      return;
    }
    case EventKind::Up: {
      if (s.ignoredFingers.erase(e.id)) return;
      PointerState* p = Find(e.id);
      if (!p) return;
      p->position = e.pos;
      // Only a held pointer reports a release. A lifted finger stays in the list until the next
      // Latch, so its release and last position can be read during this frame.
      if (p->held) p->releasedThisFrame = true;
      p->held = false;
      return;
    }
    case EventKind::Move: {
      if (s.ignoredFingers.count(e.id)) return;
      PointerState* p = Find(e.id);
      if (!p) {
        if (e.id != Input::kMousePointerId) return;  // fingers exist only while touching
        p = &FindOrAdd(e.id);
      }
      p->position = e.pos;
      return;
    }
    case EventKind::MouseButton: {
      // The primary button is rewritten as a Down or Up of the mouse pointer. The changed kind
      // means this recursion goes one level deep.
      if (e.button <= 0) {
        QueuedEvent primary = e;
        primary.kind = e.down ? EventKind::Down : EventKind::Up;
        primary.id = Input::kMousePointerId;
        Apply(primary);
        return;
      }
      if (e.button > 2) return;
      ButtonState& b = s.extraButtons[e.button];
      // Flags are raised only on a change, so a repeated press of a held button is not a new
      // press.
      if (e.down && !b.held) b.down = true;
      if (!e.down && b.held) b.up = true;
      b.held = e.down;
      if (PointerState* m = Find(Input::kMousePointerId)) m->position = e.pos;
      return;
    }
    case EventKind::Scroll:
      s.scroll += e.pos;
      return;
    case EventKind::Key: {
      KeyState& k = s.keys[e.key];
      if (e.down && !k.held) {
        k.down = true;
        s.anyKeyDown = true;
      }
      if (!e.down && k.held) k.up = true;
      k.held = e.down;
      return;
    }
    case EventKind::ReleaseAll:
      // Everything held gets a normal release flag, so readers see an ordinary lift. A late Up for
      // the same pointer then finds held false and reports no second release.
      for (auto& p : s.pointers) {
        if (p.held) p.releasedThisFrame = true;
        p.held = false;
      }
      s.ignoredFingers.clear();
      for (auto& [name, k] : s.keys) {
        if (k.held) k.up = true;
        k.held = false;
      }
      for (auto& b : s.extraButtons) {
        if (b.held) b.up = true;
        b.held = false;
      }
      return;
  }
}

void Queue(QueuedEvent e) { S().queue.push_back(std::move(e)); }

QueuedEvent Ev(EventKind kind, int id = 0, Vec2 pos = Vec2(0.0f)) {
  QueuedEvent e;
  e.kind = kind;
  e.id = id;
  e.pos = pos;
  return e;
}

// The first finger in press order, if any finger takes part in this frame.
const PointerState* FirstFinger() {
  for (auto& p : S().pointers)
    if (p.isTouch) return &p;
  return nullptr;
}

const PointerState* Mouse() { return Find(Input::kMousePointerId); }

}  // namespace

InputSystem::InputSystem() { Input::Reset(); }
void InputSystem::BeginFrame() { Input::Latch(); }
// The release is only queued here and shows up after the next Latch.
void InputSystem::OnPause(bool paused) {
  if (paused) Input::ReleaseAll();
}

void Input::Latch() {
  auto& s = S();
  // Fingers that lifted last frame are gone; everything else starts the frame unchanged.
  std::erase_if(s.pointers, [](const PointerState& p) { return p.isTouch && !p.held; });
  // Positions before this frame's events, so delta covers the whole frame: moves from x 10 to 14
  // to 20 give 10. A pointer that first appears in this frame has no entry and gets a zero delta.
  std::vector<std::pair<int, Vec2>> before;
  for (auto& p : s.pointers) {
    p.pressedThisFrame = p.releasedThisFrame = false;
    before.emplace_back(p.id, p.position);
  }
  for (auto& [name, k] : s.keys) k.down = k.up = false;
  for (auto& b : s.extraButtons) b.down = b.up = false;
  s.scroll = Vec2(0.0f);
  s.anyKeyDown = false;

  std::vector<QueuedEvent> later;
  std::vector<QueuedEvent> now;
  now.swap(s.queue);
  for (auto& e : now) {
    // With a delay of 1, this Latch lowers it to 0 and requeues the event, and the next one
    // applies it.
    if (e.delayFrames > 0) {
      --e.delayFrames;
      later.push_back(std::move(e));
    } else {
      Apply(e);
    }
  }
  // Events injected while applying (none today) stay queued after the delayed ones.
  later.insert(later.end(), s.queue.begin(), s.queue.end());
  // Delayed events sit ahead of whatever is injected before the next Latch, so a tap's Up is
  // applied before a following tap's Down.
  s.queue.swap(later);

  for (auto& p : s.pointers) {
    p.delta = Vec2(0.0f);
    for (auto& [id, pos] : before)
      if (id == p.id) p.delta = p.position - pos;
  }
}

// Drops queued events as well. The observer and multiTouchEnabled live outside this state and
// survive.
void Input::Reset() {
  auto& s = S();
  s = InputState{};
}

bool Input::PointerDown() {
  const PointerState* m = Mouse();
  const PointerState* f = FirstFinger();
  return (m && m->pressedThisFrame) || (f && f->pressedThisFrame);
}
bool Input::PointerUp() {
  const PointerState* m = Mouse();
  const PointerState* f = FirstFinger();
  return (m && m->releasedThisFrame) || (f && f->releasedThisFrame);
}
bool Input::PointerHeld() {
  const PointerState* m = Mouse();
  const PointerState* f = FirstFinger();
  return (m && m->held) || (f && f->held);
}
// A finger wins over the mouse, including one that lifted in this frame; with no pointer at all
// the result is zero.
Vec2 Input::PointerPosition() {
  if (const PointerState* f = FirstFinger()) return f->position;
  if (const PointerState* m = Mouse()) return m->position;
  return Vec2(0.0f);
}

bool Input::GetMouseButtonDown(int button) {
  if (button == 0) return PointerDown();
  return button > 0 && button < 3 && S().extraButtons[button].down;
}
bool Input::GetMouseButtonUp(int button) {
  if (button == 0) return PointerUp();
  return button > 0 && button < 3 && S().extraButtons[button].up;
}
bool Input::GetMouseButton(int button) {
  if (button == 0) return PointerHeld();
  return button > 0 && button < 3 && S().extraButtons[button].held;
}
Vec2 Input::ScrollDelta() { return S().scroll; }

// This is the live list, which the next Latch changes, so copy what must outlast the frame.
const std::vector<PointerState>& Input::Pointers() { return S().pointers; }
const PointerState* Input::FindPointer(int id) { return Find(id); }

int Input::TouchCount() {
  int n = 0;
  for (auto& p : S().pointers) n += p.isTouch ? 1 : 0;
  return n;
}

// index counts fingers only: with the mouse, finger 5 and finger 8 in the list, index 1 gives
// finger 8. An index out of range returns a default Touch, so check it against TouchCount first.
Touch Input::GetTouch(int index) {
  Touch t;
  int n = 0;
  for (auto& p : S().pointers) {
    if (!p.isTouch) continue;
    if (n++ != index) continue;
    t.fingerId = p.id;
    t.position = p.position;
    t.deltaPosition = p.delta;
    if (p.pressedThisFrame)
      t.phase = TouchPhase::Began;
    else if (p.releasedThisFrame)
      t.phase = TouchPhase::Ended;
    else if (p.delta != Vec2(0.0f))
      t.phase = TouchPhase::Moved;
    else
      t.phase = TouchPhase::Stationary;
    return t;
  }
  return t;
}

bool Input::GetKeyDown(std::string_view name) {
  // find is used rather than the index operator so that a query never adds a key entry.
  auto it = S().keys.find(KeyName(name));
  return it != S().keys.end() && it->second.down;
}
bool Input::GetKeyUp(std::string_view name) {
  auto it = S().keys.find(KeyName(name));
  return it != S().keys.end() && it->second.up;
}
bool Input::GetKey(std::string_view name) {
  auto it = S().keys.find(KeyName(name));
  return it != S().keys.end() && it->second.held;
}
bool Input::AnyKeyDown() { return S().anyKeyDown; }

namespace {
std::function<void(const Input::Injected&)>& Observer() {
  static std::function<void(const Input::Injected&)> f;
  return f;
}
// Runs the observer inside the Inject call, before the event is queued and at least one Latch
// before it takes effect.
void Observe(Input::Injected::Kind kind, int id, Vec2 px, std::string key = {}) {
  if (auto& f = Observer()) f(Input::Injected{kind, id, px, std::move(key)});
}
}  // namespace

void Input::SetInjectionObserver(std::function<void(const Injected&)> observer) { Observer() = std::move(observer); }

void Input::InjectPointerDown(int id, Vec2 px) {
  Observe(Injected::Kind::Down, id, px);
  Queue(Ev(EventKind::Down, id, px));
}
void Input::InjectPointerUp(int id, Vec2 px) {
  Observe(Injected::Kind::Up, id, px);
  Queue(Ev(EventKind::Up, id, px));
}
void Input::InjectPointerMove(int id, Vec2 px) { Queue(Ev(EventKind::Move, id, px)); }
void Input::InjectMouseButton(int button, bool down, Vec2 px) {
  QueuedEvent e = Ev(EventKind::MouseButton, kMousePointerId, px);
  e.button = button;
  e.down = down;
  Queue(e);
}
void Input::InjectScroll(Vec2 delta) { Queue(Ev(EventKind::Scroll, 0, delta)); }
void Input::InjectKey(std::string_view name, bool down) {
  // The observer receives the name as the caller spelled it, while the queue gets the lower-case
  // form.
  if (down) Observe(Injected::Kind::Key, 0, Vec2(0.0f), std::string(name));
  QueuedEvent e = Ev(EventKind::Key);
  e.key = KeyName(name);
  e.down = down;
  Queue(e);
}
// Queues its events directly instead of through InjectPointerDown and InjectPointerUp, so the
// observer sees one Tap and no separate Down and Up. The delayed Up keeps the pointer held for a
// full frame.
void Input::InjectTap(Vec2 px) {
  Observe(Injected::Kind::Tap, kMousePointerId, px);
  Queue(Ev(EventKind::Move, kMousePointerId, px));
  Queue(Ev(EventKind::Down, kMousePointerId, px));
  QueuedEvent up = Ev(EventKind::Up, kMousePointerId, px);
  up.delayFrames = 1;
  Queue(up);
}
void Input::ReleaseAll() {
  Observe(Injected::Kind::Release, kMousePointerId, Vec2(0.0f));
  Queue(Ev(EventKind::ReleaseAll));
}

}  // namespace bf
