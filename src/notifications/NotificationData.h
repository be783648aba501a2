#pragma once
#include <cstdint>
#include <string>

#include "platform/core/TypeRegistry.h"

// One reminder of the schedule: its text in the default language and how many hours after the
// moment of scheduling it is nominally due.
struct NotificationData {
  std::string NotificationText;
  int32_t NotificationHour = 0;
};

namespace bf {
// {"NotificationText": "...", "NotificationHour": 24}
template <>
struct FieldCodec<NotificationData> {
  static void Read(const Json& j, NotificationData& v, LoadContext& c) {
    if (!j.is_object()) c.Fail("expected {\"NotificationText\": .., \"NotificationHour\": ..}");
    const auto text = j.find("NotificationText");
    const auto hour = j.find("NotificationHour");
    if (text == j.end() || !text->is_string()) c.Fail("NotificationText must be a text");
    if (hour == j.end() || !hour->is_number_integer()) c.Fail("NotificationHour must be a whole number");
    v.NotificationText = text->get<std::string>();
    v.NotificationHour = hour->get<int32_t>();
  }
  static Json Write(const NotificationData& v) {
    return Json{{"NotificationText", v.NotificationText}, {"NotificationHour", v.NotificationHour}};
  }
};
}  // namespace bf
