#pragma once
#include "boot/GameStatics.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

// Keeps one scene-surviving instance of T and tells it about every scene load. Part of the
// framework; no class of the game derives from it.
template <typename T>
class GenericDontDestroyOnLoad : public bf::Component {
 public:
  static void ResetStatics() { _instance.Reset(); }

 protected:
  void Awake() override {
    GameStatics::Register(&GenericDontDestroyOnLoad::ResetStatics);
    if (_instance.Get()) {
      bf::World::Current().DestroyImmediate(Owner());
      return;
    }
    _instance.Reset(static_cast<T*>(this));
    bf::World::Current().DontDestroyOnLoad(Owner());
    listener_ = bf::World::Current().AddSceneLoadedListener([this](bf::Scene& s) { OnSceneLoaded(s, 0); });
  }
  virtual void OnLevelLoaded(bf::Scene& scene) {}
  void OnDestroy() override {
    if (listener_ && bf::World::HasCurrent()) bf::World::Current().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
  }
  void OnApplicationQuit() override { _instance.Reset(); }

 private:
  void OnSceneLoaded(bf::Scene& scene, int /*loadMode*/) { OnLevelLoaded(scene); }
  int listener_ = 0;
  static inline bf::Ref<T> _instance;
};
