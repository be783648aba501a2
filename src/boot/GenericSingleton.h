#pragma once
#include <string>

#include "boot/DontDestroyOnLoad.h"
#include "boot/GameStatics.h"
#include "boot/TypeName.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

// Base of every manager: `class LevelManager : public GenericSingleton<LevelManager>`.
// Instance finds the manager in the loaded scenes or creates one; on creation the manager files
// itself under "PersistantSingletons" (IsPersistant true: survives scene loads, a later duplicate
// deletes itself) or "NonPersistantSingletons" (scene-bound). All state is per manager type.
template <typename T>
class GenericSingleton : public bf::Component {
 public:
  static T* Instance() {
    Touch();
    if (!_instance.Get()) _instance.Reset(bf::World::Current().FindFirst<T>());
    if (!_instance.Get()) {
      bf::SceneObject* o = bf::World::Current().CreateObject("");
      T* t = o->AddComponent<T>();  // runs the placement (Awake) now
      _instance.Reset(t);
      o->SetName(ClassNameOf<T>());
      isSpawnedAlready = true;
    }
    return _instance.Get();
  }
  // Neither searches the scene nor creates anything.
  static bool HasInstance() { return !IsDestroyed(); }
  static bool IsDestroyed() { return _instance.Get() == nullptr; }

  // Back to the start of a run (tests).
  static void ResetStatics() {
    _instance.Reset();
    isSpawnedAlready = false;
    _persistantContainer.Reset();
    _nonPersistantContainer.Reset();
  }

 protected:
  virtual bool IsPersistant() const { return false; }

  // Placement.
  void Awake() override {
    Touch();
    bf::SceneObject* self = Owner();
    if (IsPersistant()) {
      if (isSpawnedAlready) {
        bf::Log::Info("Deleting duplicate " + self->Name());
        bf::World::Current().Destroy(self);
        return;
      }
      bf::SceneObject* container = PersistantContainer();
      if (!self->Parent() || self->Parent() != container) self->SetParent(container, true);
      isSpawnedAlready = true;
    } else {
      bf::SceneObject* container = NonPersistantContainer();
      if (self->Parent() != container) self->SetParent(container, true);
    }
  }

  void OnApplicationQuit() override { _instance.Reset(); }

  static inline bool isSpawnedAlready = false;

 private:
  static void Touch() { GameStatics::Register(&GenericSingleton::ResetStatics); }

  static bf::SceneObject* PersistantContainer() {
    if (!_persistantContainer.Get()) {
      bf::SceneObject* found = bf::World::Current().FindObjectByName("PersistantSingletons");
      if (!found) {
        found = bf::World::Current().CreateObject("PersistantSingletons");
        found->AddComponent<DontDestroyOnLoad>();
      }
      _persistantContainer.Reset(found);
    }
    return _persistantContainer.Get();
  }
  static bf::SceneObject* NonPersistantContainer() {
    if (!_nonPersistantContainer.Get()) {
      bf::SceneObject* found = bf::World::Current().FindObjectByName("NonPersistantSingletons");
      if (!found) found = bf::World::Current().CreateObject("NonPersistantSingletons");
      _nonPersistantContainer.Reset(found);
    }
    return _nonPersistantContainer.Get();
  }

  static inline bf::Ref<T> _instance;
  static inline bf::Ref<bf::SceneObject> _persistantContainer;
  static inline bf::Ref<bf::SceneObject> _nonPersistantContainer;
};
