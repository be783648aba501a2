/*
 * Hands the calls of an event to UiActions and then runs its code listeners, and converts the call
 * list to and from scene data, checking the form of each call while loading.
 */
#include "ui/UiEvent.h"

#include "ui/UiActions.h"

void UiEvent::Invoke(bf::SceneObject* sender, const std::string& value) const {
  // Copies: a call may reload the screen that owns this event.
  const std::vector<std::string> copy = calls;
  for (const std::string& call : copy) UiActions::Run(call, sender, value);
  listeners.Invoke();
}

void bf::FieldCodec<UiEvent>::Read(const Json& j, UiEvent& v, LoadContext& c) {
  v.calls.clear();
  auto one = [&](const Json& e) {
    if (!e.is_string()) c.Fail("expected a call name such as \"Uimanager.OpenShop\"");
    std::string name, arg;
    if (!UiActions::Parse(e.get<std::string>(), name, arg)) c.Fail("malformed call \"" + e.get<std::string>() + "\"");
    v.calls.push_back(e.get<std::string>());
  };
  // Null gives an event without calls, since the list was cleared above; listeners added by code
  // are not touched.
  if (j.is_null()) return;
  if (j.is_array()) {
    for (const Json& e : j) one(e);
  } else {
    one(j);
  }
}

bf::Json bf::FieldCodec<UiEvent>::Write(const UiEvent& v) {
  bf::Json a = bf::Json::array();
  for (const auto& s : v.calls) a.push_back(s);
  return a;
}
