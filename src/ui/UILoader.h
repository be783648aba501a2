#pragma once
#include <functional>

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/UIPanel.h"

namespace bf {
class Canvas;
class UiImage;
}  // namespace bf

// Full-screen loading overlay with a stepping spinner, above every other canvas. Any code can
// raise it (StartLoader) and drop it (StopLoader); a tap on its background runs the callback given
// to StartLoader, once. One per run: found in the scene or made from the resource "UILoader".
class UILoader : public UIPanel {
 public:
  static inline bool IsSpawnedAlready = false;
  static inline bf::Ref<UILoader> _instance;
  bf::Ref<bf::Canvas> _Canvas;
  int CriticalLayerSortingOrder = 1000;
  int _LoaderTriggerCount = 0;
  bf::TweenSequence _loadingSeq;
  float AngleIncreaseFactor = -45.0f;
  float DelayFactor = 0.1f;
  bf::Ref<bf::UiImage> Loader;
  static inline std::function<void()> OnStopLoader;
  static inline std::function<void()> OnClickLoader;

  static UILoader* Instance();
  // The canvas on the root of the loader's hierarchy.
  bf::Canvas* GetCanvas();

  virtual void StopLoader();
  virtual void StartLoader(std::function<void()> onClick);
  // Bound to the overlay's background.
  void OnClickLoaderBG();

  static void ResetStatics();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void StartSpinner();
};
