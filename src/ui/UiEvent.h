#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/Listeners.h"
#include "platform/core/TypeRegistry.h"

namespace bf {
class SceneObject;
}

// An event configured in scene data: a list of named calls ("Uimanager.OpenShop",
// "LevelManager.ResetLevel(true)") run in order, plus listeners added by code. The calls are
// looked up in UiActions when raised, so a scene can name any registered operation.
struct UiEvent {
  std::vector<std::string> calls;
  bf::ListenerList<> listeners;

  // sender: the object whose control raised it (calls on "this object's" components use it).
  // value: the control's value, passed to calls written without an argument (switches).
  void Invoke(bf::SceneObject* sender = nullptr, const std::string& value = {}) const;
  bool Empty() const { return calls.empty() && listeners.Count() == 0; }
};

// Scene-data form: a call, or a list of calls.
template <>
struct bf::FieldCodec<UiEvent> {
  static void Read(const Json& j, UiEvent& v, LoadContext& c);
  static Json Write(const UiEvent& v);
};
