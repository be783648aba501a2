/*
 * Keeps one loading overlay, reached through Instance(): the cached loader, else one found in the
 * world, else a new one made from the template. StartLoader shows the panel and starts the
 * spinner; StopLoader ends both and drops the click callback. The instance, the spawned flag and
 * the callbacks are static, so ResetStatics is registered to clear them.
 */
#include "ui/UILoader.h"

#include "boot/GameStatics.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace {
void Touch() { GameStatics::Register(&UILoader::ResetStatics); }
}  // namespace

void UILoader::ResetStatics() {
  IsSpawnedAlready = false;
  _instance.Reset();
  OnStopLoader = nullptr;
  OnClickLoader = nullptr;
}

// Null when the template is missing or carries no UILoader, so callers must check.
UILoader* UILoader::Instance() {
  Touch();
  if (!_instance) _instance.Reset(bf::World::Current().FindFirst<UILoader>());
  if (!_instance) {
    auto t = bf::Resources::Load<bf::Template>("UILoader");
    if (t && t->Root()) {
      bf::SceneObject* o = bf::World::Current().Instantiate(*t->Root());
      if (UILoader* l = o ? o->GetComponent<UILoader>() : nullptr) {
        _instance.Reset(l);
        o->SetName("UILoader");
      }
    } else {
      bf::Log::Error("no loader template at the resource \"UILoader\"");
    }
  }
  // Set only after the lookup, so the flag does not yet count a loader that is still being
  // instantiated.
  IsSpawnedAlready = true;
  return _instance.Get();
}

bf::Canvas* UILoader::GetCanvas() {
  if (!_Canvas) _Canvas.Reset(GameObject().Root()->GetComponent<bf::Canvas>());
  return _Canvas.Get();
}

void UILoader::Awake() {
  Touch();
  if (IsSpawnedAlready) bf::World::Current().Destroy(Owner());
  if (!GameObject().Parent()) bf::World::Current().DontDestroyOnLoad(Owner());
  IsSpawnedAlready = true;
  if (bf::Canvas* c = GetCanvas()) c->sortingOrder = CriticalLayerSortingOrder;
  if (isActiveOnStart)
    ActivatePanel();
  else
    DeactivatePanel();
}

void UILoader::OnDestroy() {
  if (!IsSpawnedAlready) _instance.Reset();
}

void UILoader::OnApplicationQuit() { _instance.Reset(); }

void UILoader::StartLoader(std::function<void()> onClick) {
  // Up or coming up: the first callback stays.
  if (IsPanelActive || IsActivating()) return;
  if (bf::Canvas* c = GetCanvas()) c->sortingOrder = CriticalLayerSortingOrder;
  OnClickLoader = std::move(onClick);
  ActivatePanel();
  bf::Log::Info("Loader Start");
  StartSpinner();
}

void UILoader::StopLoader() {
  _loadingSeq = bf::TweenSequence();
  // Ends the sequence by its id; the line above only lets go of the handle.
  bf::Tweens::Kill("Spinner");
  DeactivatePanel();
  OnClickLoader = nullptr;
  bf::Log::Info("Loader Stop");
}

void UILoader::OnClickLoaderBG() {
  if (!OnClickLoader) return;
  // Runs a copy, since the callback may call StopLoader, which would clear the function while it
  // is executing.
  auto fn = OnClickLoader;
  fn();
  OnClickLoader = nullptr;
}

void UILoader::StartSpinner() {
  bf::Tweens::Kill("Spinner");
  if (!Loader) return;
  // A zero-length turn after each wait: the picture jumps by steps, each cycle adding its turn.
  bf::Tween turn = bf::Tweens::LocalRotateTo(Loader->GetTransform(), bf::Vec3(0, 0, -AngleIncreaseFactor), 0.0f)
                       .SetRelative();
  // With the defaults, the factor of -45 gives a turn of +45 degrees every 0.1 seconds, so a full
  // circle takes eight steps, or 0.8 seconds.
  _loadingSeq = bf::Tweens::NewSequence();
  _loadingSeq.AppendInterval(DelayFactor).Append(turn).SetLoops(-1, bf::LoopType::Incremental).SetUpdate(true).SetId(
      "Spinner");
}
