#include "app/Bot.h"

#include "app/ViewMeasure.h"

#include <algorithm>
#include <cmath>

#include "flight/Ballon.h"
#include "flight/BallonCollider.h"
#include "flight/BallonManager.h"
#include "flight/Fan.h"
#include "flight/LightObstacle.h"
#include "level/LevelManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/EventSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "ui/ControlBindings.h"
#include "ui/UiAutomation.h"

namespace bf::app {

namespace {

constexpr int kBalloonMask = 1 << 9;
// A tap is down in the next frame and up in the one after; the next waits for that.
constexpr double kTapGap = 2.5 / 60.0;
// The flight plane is z = 0; what lies well in front of or behind it cannot touch the figure.
constexpr float kPlaneDepth = 2.0f;
// Lowest hips height the bot flies at: the feet stay off the ground.
constexpr float kLowestHips = 3.2f;
// Radius of a grown balloon body (0.3 scaled by 2) with a little room.
constexpr float kBalloonRadius = 0.7f;
// The figure's reach above its hips without balloons (head), and half its width.
constexpr float kHeadRoom = 1.4f;
constexpr float kHalfWidth = 0.8f;
// Gravity as the falling figure feels it (the ragdoll sinks a little faster than a stone).
constexpr float kGravity = 10.5f;
// Room past an overhead box before a new balloon may lift the figure again.
constexpr float kCatchRoom = 0.4f;

// World-space bounds of a collider, from its shape through its object's transform.
void ColliderBounds(const Collider& c, Vec3& lo, Vec3& hi) {
  const ColliderShape s = c.Shape();
  Vec3 half;
  switch (s.kind) {
    case ColliderShape::Box: half = s.size * 0.5f; break;
    case ColliderShape::Sphere: half = Vec3(s.radius); break;
    case ColliderShape::Capsule:
    default:
      half = Vec3(s.radius);
      half[s.direction] = std::max(s.radius, s.height * 0.5f);
      break;
  }
  const Mat4& m = c.GetTransform().LocalToWorld();
  lo = Vec3(1e30f);
  hi = Vec3(-1e30f);
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = c.center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    Vec3 w = Vec3(m * Vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
}

bool InPlane(const Vec3& lo, const Vec3& hi) { return lo.z < kPlaneDepth && hi.z > -kPlaneDepth; }

bool TaggedKillzone(const SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->CompareTag("Killzone")) return true;
  return false;
}

bool Breakable(const SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->GetComponent<LightObstacle>()) return true;
  return false;
}

// Height the hips hang at under balloons held at their ceiling in this section.
float CruiseHeight(const LevelManager& level) {
  float c = 15.0f;
  if (level.heightType == HEIGHTTYPE::High) c = level.clampMinHeight;
  if (level.heightType == HEIGHTTYPE::End) c = level.clampMaxHeight;
  return c + 4.0f - 1.2f;
}

bool Overlaps(float a0, float a1, float b0, float b1) { return a0 < b1 && b0 < a1; }

}  // namespace

Bot::Bot() : Bot(Settings{}) {}
Bot::Bot(Settings settings) : settings_(settings), noise_(static_cast<unsigned>(settings.seed)) {
  const float lack = 1.0f - std::clamp(settings_.skill, 0.0f, 1.0f);
  reaction_ = 0.5f * lack;
  misjudge_ = 1.2f * lack;
  minTapGap_ = kTapGap;
  planDelay_ = reaction_;
  if (const auto& p = settings_.profile) {
    reaction_ = p->choiceReaction;
    misjudge_ = 0.0f;
    minTapGap_ = std::max(kTapGap, 1.0 / static_cast<double>(p->tapsPerSecond));
    // A player who knows a press can come late or miss starts early: a slow choice (two spreads)
    // and one tap to spare.
    planDelay_ = p->choiceReaction + 2.0f * p->reactionSpread + static_cast<float>(minTapGap_);
    catchAhead_ = 0.2f + p->choiceReaction;
  }
}

Bot::Settings Bot::ForProfile(const BotProfile& profile, unsigned long seed) {
  Settings s;
  s.seed = seed;
  s.profile = profile;
  s.lookAhead = profile.lookAhead;
  s.floorLookAhead = std::min(s.floorLookAhead, profile.lookAhead);
  // One balloon holds the figure at the ceiling; a player keeps a spare, and no more: every
  // balloon is a tap to make before a dive.
  s.cruiseBalloons = 2;
  return s;
}

float Bot::ReactionFor(Press press) {
  const auto& p = settings_.profile;
  if (!p) return reaction_;
  // Taps of one burst (pop, pop, pop) follow each other as fast as the thumb goes; a fresh
  // decision waits for the eyes and, when it switches between adding and popping, for the choice.
  const bool same = press == lastPress_;
  lastPress_ = press;
  if (same && now_ - lastTap_ < 0.6) return 0.0f;
  const float mean = same ? p->simpleReaction : p->choiceReaction;
  const float t = NormalFloat(noise_, mean, p->reactionSpread);
  return std::clamp(t, 0.5f * mean, mean + 3.0f * p->reactionSpread);
}

Bot::Settings Bot::ForSkill(float skill, unsigned long seed) {
  Settings s;
  s.skill = std::clamp(skill, 0.0f, 1.0f);
  s.seed = seed;
  // A weaker player sees a hazard later: overhead ones (the slow way down) matter most.
  s.lookAhead *= s.skill + (1.0f - s.skill) * 0.3f;
  s.floorLookAhead *= s.skill + (1.0f - s.skill) * 0.45f;
  return s;
}

// --- taps -------------------------------------------------------------------------------------

bool Bot::TapAt(const Vec2& aim, bool aimed) {
  Vec2 px = aim;
  if (aimed && settings_.profile) {
    // A fingertip lands around its aim, not on it.
    const float sx = settings_.profile->scatterMm / kPhoneWidthMm * static_cast<float>(Screen::Width());
    const float sy = settings_.profile->scatterMm / kPhoneHeightMm * static_cast<float>(Screen::Height());
    px.x += NormalFloat(noise_, 0.0f, sx);
    px.y += NormalFloat(noise_, 0.0f, sy);
  }
  if (px.x < 0 || px.y < 0 || px.x >= Screen::Width() || px.y >= Screen::Height()) return false;
  // A press meant for the play area must land on it, not on the HUD's controls and panels.
  if (SceneObject* hit = UiEvents::Raycast(px))
    if (!hit->GetComponentInParent<PointerDownAction>()) return false;
  Input::InjectTap(px);
  lastTap_ = now_;
  ++taps_;
  return true;
}

bool Bot::TapSky() {
  // Empty sky: a point whose ray meets no balloon (the player's or a rival's), like a player
  // who taps beside the balloons. Upper right first, away from the figure on the left.
  Camera* cam = Camera::Main();
  if (!cam) return false;
  static constexpr float kCandidates[][2] = {{0.85f, 0.12f}, {0.65f, 0.1f}, {0.9f, 0.35f}, {0.15f, 0.1f},
                                             {0.5f, 0.9f},   {0.9f, 0.8f},  {0.1f, 0.85f}};
  for (const auto& c : kCandidates) {
    const Vec2 px(c[0] * static_cast<float>(Screen::Width()), c[1] * static_cast<float>(Screen::Height()));
    const Ray r = cam->ScreenPointToRay(px);
    RaycastHit hit;
    if (!Physics::Raycast(r.origin, r.direction, 100000.0f, kBalloonMask, hit) && TapAt(px, true)) return true;
  }
  return false;
}

bool Bot::PopHighest(BallonManager& bm) {
  std::vector<Ballon*> poppable;
  for (auto& ref : bm.list)
    if (Ballon* b = ref.Get(); b && !b->IsPopping() && !b->isInvulnerable) poppable.push_back(b);
  // Highest balloon first: it is the one that meets what hangs overhead.
  std::sort(poppable.begin(), poppable.end(), [](Ballon* a, Ballon* b) {
    return a->VisibleCenter().y > b->VisibleCenter().y;
  });
  for (Ballon* b : poppable)
    if (TapBalloon(*b)) return true;
  Log::Info("bot: no balloon to press of " + std::to_string(poppable.size()));
  return false;
}

void Bot::Act(Press press, BallonManager& bm) {
  if (press == Press::None) return;
  if (const float delay = ReactionFor(press); delay > 0.0f) {
    pending_ = press;
    pendingAt_ = now_ + delay;
    return;
  }
  if (press == Press::Sky)
    TapSky();
  else
    PopHighest(bm);
}

bool Bot::TapBalloon(Ballon& b) {
  Camera* cam = Camera::Main();
  SceneObject* body = b.Owner()->GetChild(0);
  if (!cam || !body || !body->ActiveInHierarchy()) return false;
  const Vec3 s = cam->WorldToScreenPoint(b.VisibleCenter());
  if (s.z <= 0.0f) return false;
  const Vec2 px(s.x, s.y);
  // Only a press that pops a balloon of the player's: this one, or one of them in front of it
  // (balloons bunch up, and a press on the bunch pops the front one).
  const Ray r = cam->ScreenPointToRay(px);
  RaycastHit hit;
  if (!Physics::Raycast(r.origin, r.direction, 100000.0f, kBalloonMask, hit)) return false;
  if (hit.gameObject != body) {
    const BallonCollider* c = hit.gameObject ? hit.gameObject->GetComponent<BallonCollider>() : nullptr;
    const Ballon* front = c ? c->linkedBallon.Get() : nullptr;
    if (!front || front->isInvulnerable || front->IsPopping() || front->fakeLinked) return false;
  }
  return TapAt(px, true);
}

// --- the level ahead ----------------------------------------------------------------------------

void Bot::ScanLevel(LevelManager& level) {
  // A player's slips on one level are not a copy of those on the last: the profile's noise
  // starts afresh with each new level (a retry of the same one carries on).
  const int index = PlayerDataManager::playerData().CommonData.levelIndex;
  if (settings_.profile && index != seededLevel_) {
    seededLevel_ = index;
    noise_.seed(static_cast<unsigned>(settings_.seed * 7919u + static_cast<unsigned long>(index) * 104729u));
  }
  scannedLevel_ = level.currentLevel;
  scannedAt_ = now_;
  boxes_.clear();
  goalX_ = 1e9f;
  goalY0_ = -1e9f;
  goalY1_ = 1e9f;
  std::vector<std::pair<Box, float>> fans;  // wind pushing balloons up, and by how much
  if (SceneObject* root = level.currentLevel.Get()) {
    for (Collider* c : root->GetComponentsInChildren<Collider>()) {
      if (c->isTrigger && c->Enabled()) {
        if (const Fan* f = c->Owner()->GetComponent<Fan>(); f && f->direction.y > 0.5f) {
          Vec3 lo, hi;
          ColliderBounds(*c, lo, hi);
          if (InPlane(lo, hi)) fans.push_back({Box{lo.x, hi.x, lo.y, hi.y, false}, f->direction.y});
        }
        continue;
      }
      if (!c->Enabled()) continue;
      const SceneObject* o = c->Owner();
      const bool kill = TaggedKillzone(o);
      if (!kill && !Breakable(o)) continue;
      Vec3 lo, hi;
      ColliderBounds(*c, lo, hi);
      if (!InPlane(lo, hi)) continue;
      boxes_.push_back(Box{lo.x, hi.x, lo.y, hi.y, !kill});
    }
  }
  // Stacked pieces (a column of saws) act as one obstacle: merge what overlaps along x and
  // touches along y.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes_.size() && !merged; ++i)
      for (size_t j = i + 1; j < boxes_.size() && !merged; ++j) {
        Box& a = boxes_[i];
        const Box& b = boxes_[j];
        if (a.soft != b.soft || !Overlaps(a.x0, a.x1, b.x0, b.x1) || a.y0 > b.y1 + 0.5f || b.y0 > a.y1 + 0.5f) continue;
        a = Box{std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0), std::max(a.y1, b.y1), a.soft};
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
  // Wind under something sharp blows the balloons up into it: inside the wind the figure has to
  // keep its balloons that much lower, or go through without any.
  const size_t solid = boxes_.size();
  for (const auto& [fan, push] : fans)
    for (size_t i = 0; i < solid; ++i) {
      const Box b = boxes_[i];
      if (b.soft || !Overlaps(b.x0, b.x1, fan.x0, fan.x1) || b.y0 < 4.0f || b.y0 > fan.y1 + 4.0f) continue;
      boxes_.push_back(Box{fan.x0 - 0.2f, fan.x1 + 0.2f, b.y0 - push - 2.6f, b.y1, false});
    }
  // The distance end: its challenge trigger has to be flown through, not over.
  if (SceneObject* end = level.endObject.Get()) {
    for (Collider* c : end->GetComponentsInChildren<Collider>()) {
      if (!c->isTrigger || !c->Owner()->CompareTag("EndDistanceStart2")) continue;
      Vec3 lo, hi;
      ColliderBounds(*c, lo, hi);
      goalX_ = lo.x;
      goalY0_ = lo.y;
      goalY1_ = hi.y;
    }
  }
}

Bot::Band Bot::CorridorAhead(float x, float y, float vx, float cruise, float lowOff, float highOff,
                             bool includeSoft) const {
  const float ahead = std::max(vx, 2.5f);
  auto build = [&](float ceilAhead, float floorAhead) {
    Band b{kLowestHips, cruise + 10.0f};
    for (const Box& box : boxes_) {
      if ((box.soft && !includeSoft) || !InView(box.x0)) continue;
      const float m = box.soft ? 0.2f : settings_.margin;
      // Overhead: it hangs in the air and reaches above the cruising hips, so the way is under it.
      const bool overhead = box.y0 > 4.0f && box.y1 > cruise - 0.5f;
      if (overhead) {
        // Sinking under it takes the pops and a free fall (from rest, about 9 units/s²); the
        // balloons trail a little behind the figure.
        const float limit = box.y0 - highOff - m;
        const float drop = std::max(0.0f, y - limit);
        const float need = ceilAhead < settings_.lookAhead ? ceilAhead : std::max(ceilAhead, std::sqrt(2.0f * drop / 9.0f) + 0.9f);
        if (Overlaps(box.x0, box.x1, x - 2.5f, x + ahead * need + 1.5f)) b.hi = std::min(b.hi, limit);
      } else if (Overlaps(box.x0, box.x1, x - 1.5f, x + ahead * floorAhead + 1.5f)) {
        b.lo = std::max(b.lo, box.y1 - lowOff + m);
      }
    }
    return b;
  };
  Band band = build(settings_.lookAhead, settings_.floorLookAhead);
  // Something overhead far ahead and something below close by: deal with the near one first.
  if (band.lo > band.hi) band = build(0.6f, 0.6f);
  if (band.lo > band.hi) band = build(0.0f, 0.25f);
  if (goalX_ - x < 35.0f && goalX_ > x - 4.0f && InView(goalX_)) {
    band.hi = std::min(band.hi, goalY1_ - highOff - 1.0f);
    band.lo = std::max(band.lo, goalY0_ + 2.0f);
  }
  return band;
}

// --- flying under things -------------------------------------------------------------------

const Bot::Box* Bot::OverheadAhead(float x, float horizon, float cruise) const {
  const Box* best = nullptr;
  for (const Box& b : boxes_) {
    // Higher than the cruising head, it only pops balloons.
    // Below the cruising line (the lower half of a gap) it is flown over.
    if (b.soft || !InView(b.x0) || b.y0 < 4.0f || b.y0 > cruise + kHeadRoom + 0.2f || b.y1 < cruise - 0.5f) continue;
    if (b.x1 + kHalfWidth + kCatchRoom < x || b.x0 - x > horizon) continue;
    if (!best || b.x0 < best->x0) best = &b;
  }
  return best;
}

float Bot::FallHeightAt(float x, float y, float vx, float vy, float delay, float entryX) {
  // Until the balloons are gone the figure flies on as it does; then it falls freely.
  const float speed = std::max(vx, 2.5f);
  const float t = (entryX - x) / speed;
  if (t <= delay) return y + vy * std::max(t, 0.0f);
  const float y0 = y + vy * delay;
  const float f = t - delay;
  return y0 + vy * f - 0.5f * kGravity * f * f;
}

bool Bot::ThinkDrop(BallonManager& bm, float x, float y, const Vec3& v, float cruise, float lowOff, int active,
                    bool canPop) {
  pace_ += (std::clamp(v.x, 0.0f, 8.0f) - pace_) * 0.05f;
  const float speed = std::max(pace_, 2.5f);
  // What lies below the way: the lowest the hips may sink to at x. Bare ground is no danger: the
  // figure may land on it and slide on.
  auto floorAt = [&](float at, float above) {
    float lo = -1e9f;
    for (const Box& b : boxes_)
      if (b.y1 < above && Overlaps(b.x0, b.x1, at - kHalfWidth, at + kHalfWidth))
        lo = std::max(lo, b.y1 - lowOff + (b.soft ? 0.2f : settings_.margin));
    return lo;
  };
  if (dropping_) {
    const Box& b = dropBox_;
    const float past = b.x1 + kHalfWidth + kCatchRoom;
    // Where the fall takes the hips in a moment, and what is under them then.
    const float soon = x + speed * catchAhead_;
    const float ySoon = y + v.y * catchAhead_ - 0.5f * kGravity * catchAhead_ * catchAhead_;
    const bool floorNear = ySoon < floorAt(soon, b.y0) + 0.4f;
    const bool resting = y < kLowestHips && std::abs(v.x) < 0.5f;
    if (x > past || floorNear || resting) {
      Log::Info("bot: catch at x " + std::to_string(x) + " y " + std::to_string(y) + " vy " + std::to_string(v.y) +
                (x > past ? " past" : floorNear ? " floor" : " resting"));
      dropping_ = false;
      if (active == 0) Act(Press::Sky, bm);
      return x <= past;  // caught under it: keep clear of adding more until past
    }
    if (active > 0 && canPop) Act(Press::Pop, bm);
    return true;
  }
  const float horizon = speed * settings_.lookAhead + 6.0f;
  const Box* b = OverheadAhead(x, horizon, cruise);
  if (!b) return false;
  const float limit = b->y0 - kHeadRoom - settings_.margin;
  const float entry = b->x0 - kHalfWidth - 0.3f;
  if (x > entry) {
    // Already under it (a box that came into sight late): down at once.
    if (y > limit && canPop) {
      dropping_ = true;
      dropBox_ = *b;
      Act(Press::Pop, bm);
    } else if (active == 0 && y < std::max(floorAt(x, b->y0), kLowestHips) + 0.4f &&
               (x > b->x1 || std::abs(v.x) < 0.5f)) {
      // Past it, or come to rest on the ground under it (the only way on is up).
      Act(Press::Sky, bm);
    }
    return true;
  }
  // The figure sinks from the first pop on (the springs let go at once), so the fall starts with
  // the press.
  // Many balloons take a while to pop, one tap each, and hold the figure up meanwhile.
  const float popping = static_cast<float>(std::max(active - 2, 0)) * static_cast<float>(minTapGap_);
  // Aimed a little under the limit: a coin's tug or a gust can speed the figure up on the way.
  const float later = FallHeightAt(x, y, std::max(speed, std::min(v.x, 8.0f)), std::clamp(v.y, -15.0f, 1.5f),
                                   planDelay_ + popping + 0.05f, entry);
  if (later <= limit - 0.8f) {
    // Not yet. Keep a balloon or two, and none too young to pop when the moment comes.
    const float toDrop = (entry - x) / speed - std::sqrt(2.0f * std::max(y - limit, 0.0f) / kGravity);
    if (active < 1 || (active < 2 && toDrop > 1.7f)) {
      if (y < cruise - 1.0f || active == 0) Act(Press::Sky, bm);
    }
    return true;
  }
  if (canPop || active == 0) {
    Log::Info("bot: drop at x " + std::to_string(x) + " y " + std::to_string(y) + " for box x " +
              std::to_string(b->x0) + ".." + std::to_string(b->x1) + " y0 " + std::to_string(b->y0) + " balloons " +
              std::to_string(active));
    dropping_ = true;
    dropBox_ = *b;
    if (active > 0) Act(Press::Pop, bm);
  }
  return true;
}

// --- flight ---------------------------------------------------------------------------------

void Bot::ThinkFlight(BallonManager& bm, LevelManager& level) {
  if (bm.isGameover || !level.CanControl()) return;
  SceneObject* hipsObj = bm.GetPlayerHips();
  // Inside a teleporter the figure is away for a moment.
  if (!hipsObj || !hipsObj->ActiveInHierarchy() || !bm.player) return;
  const Vec3 p = hipsObj->GetTransform().Position();
  const Vec3 v = bm.hips ? bm.hips->Velocity() : Vec3(0.0f);

  if (scannedLevel_.Get() != level.currentLevel.Get() || now_ - scannedAt_ > 1.0) ScanLevel(level);
  if (settings_.profile) {
    const float ahead = ViewAhead(hipsObj);
    viewRight_ = ahead < 0.0f ? p.x : p.x + ahead;
  }

  // How far the figure reaches below its hips, and its balloons above.
  float lowOff = -1.8f, highOff = 0.5f;
  for (Rigidbody* rb : bm.player->GetComponentsInChildren<Rigidbody>()) {
    const float dy = rb->GetTransform().Position().y - p.y;
    lowOff = std::min(lowOff, dy - 0.3f);
    highOff = std::max(highOff, dy + 0.3f);
  }
  lowOff = std::max(lowOff, -3.5f);
  int active = 0;
  std::vector<Ballon*> poppable;
  for (auto& ref : bm.list) {
    Ballon* b = ref.Get();
    if (!b || b->IsPopping()) continue;
    ++active;
    highOff = std::max(highOff, b->VisibleCenter().y + kBalloonRadius - p.y);
    if (!b->isInvulnerable) poppable.push_back(b);
  }
  // A balloon about to be added will fly above the figure too.
  highOff = std::clamp(highOff, 3.6f, 6.5f);

  const float cruise = CruiseHeight(level);
  Band band = CorridorAhead(p.x, p.y, v.x, cruise, lowOff, highOff, true);
  if (band.lo > band.hi) band = CorridorAhead(p.x, p.y, v.x, cruise, lowOff, highOff, false);

  const bool tutorialAdds =
      level.tutoIndex <= 1 && PlayerDataManager::playerData().CommonData.levelIndex <= 0;
  const bool canPop = !tutorialAdds && !poppable.empty();

  // A misjudged height: the error drifts, drawn afresh every little while.
  float y = p.y;
  if (misjudge_ > 0.0f) {
    if (now_ - errorDrawnAt_ > 0.6) {
      heightError_ = NormalFloat(noise_, 0.0f, misjudge_);
      errorDrawnAt_ = now_;
    }
    y += heightError_;
  }

  if (ThinkDrop(bm, p.x, y, v, cruise, lowOff, active, canPop)) return;
  // Something to sink under comes soon: no more balloons than the cruise needs (each one is a pop).
  const bool underSoon = OverheadAhead(p.x, std::max(pace_, 2.5f) * settings_.lookAhead * 2.0f + 6.0f, cruise);
  const int most = underSoon ? settings_.cruiseBalloons : 8;

  // A balloon caught a fast fall: more now would be torn off (a string pops past 7 units).
  if (v.y < -8.0f && active >= 1) return;

  if (band.hi >= cruise - 0.3f) {
    // Cruise under the ceiling with a few balloons to spare.
    if (active < settings_.cruiseBalloons || (y < band.lo && active < most)) Act(Press::Sky, bm);
    return;
  }

  // Hover in [lo, hi]: pop to sink, add to climb. A balloon lifts within a few tenths of a
  // second and cannot be popped for 1.5 s, so act on where the hips will be.
  const float mid = 0.5f * (band.lo + band.hi);
  // Highest point if the balloons went now (a climb carries on for a moment), and lowest point of
  // a fall stopped by a balloon pressed now (it takes hold after a couple of frames).
  const float up = std::max(v.y, 0.0f), down = std::min(v.y, 0.0f);
  const float apex = y + v.y * 0.15f + up * up / 18.0f;
  const float bottom = y + down * 0.05f - down * down / 150.0f;
  if ((apex > band.hi || y > band.hi - 0.2f) && canPop) {
    Act(Press::Pop, bm);
  } else if (bottom < band.lo + 0.6f && active == 0) {
    Act(Press::Sky, bm);
  } else if (y < band.lo && v.y < -2.0f && active < 3) {
    Act(Press::Sky, bm);
  } else if (active > 1 && y > mid && v.y > 0.5f && canPop) {
    Act(Press::Pop, bm);
  }
}

void Bot::ThinkTapper(BallonManager& bm, LevelManager& level) {
  if (bm.isGameover || !level.CanControl()) return;
  if (now_ - lastTap_ < settings_.tapperPeriod) return;
  TapAt(Vec2(kTapperX * static_cast<float>(Screen::Width()), kTapperY * static_cast<float>(Screen::Height())));
}

// --- every frame ----------------------------------------------------------------------------

void Bot::Think() {
  World& world = World::Current();
  now_ = world.time.unscaledTime;
  if (ThinkAds()) return;
  // The managers live in the main scene; the boot scene has none.
  if (world.ActiveScene().BuildIndex() == 0) return;
  // Home, win, game over and the other screens: their own controls, pressed as a player would.
  if (UiAutomation::Think()) return;
  BallonManager& bm = *BallonManager::Instance();
  LevelManager& level = *LevelManager::Instance();
  if (settings_.tapperPeriod > 0.0f) {
    ThinkTapper(bm, level);
    return;
  }
  if (now_ - lastTap_ < minTapGap_) return;
  if (pending_ != Press::None) {
    // Decided a moment ago; made now unless the flight has ended meanwhile.
    if (now_ < pendingAt_) return;
    const Press press = pending_;
    pending_ = Press::None;
    if (bm.isGameover || !level.CanControl()) return;
    if (press == Press::Sky)
      TapSky();
    else
      PopHighest(bm);
    return;
  }
  ThinkFlight(bm, level);
}

}  // namespace bf::app
