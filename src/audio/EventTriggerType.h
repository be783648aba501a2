/*
 * Numbers the event kinds and gives each a name, found by using the kind's value as an index.
 */
#pragma once
#include "platform/core/TypeRegistry.h"

// The interface event kinds an untagged sound can be bound to, in the event system's order.
enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  Drag = 2,
  Drop = 3,
  PointerDown = 4,
  PointerUp = 5,
  PointerClick = 6,
  Select = 7,
  Deselect = 8,
  Scroll = 9,
  Move = 10,
  UpdateSelected = 11,
  // No class in AudioListeners.h reports this kind, so an entry bound to it gets no listener.
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

namespace bf {
template <>
struct EnumNames<EventTriggerType> {
  static constexpr bool known = true;
  // The order must follow the enum values: names[4] is "PointerDown" because PointerDown is 4. A
  // new kind needs its name at the same position.
  static constexpr const char* names[] = {"PointerEnter", "PointerExit",    "Drag",     "Drop",
                                          "PointerDown",  "PointerUp",      "PointerClick", "Select",
                                          "Deselect",     "Scroll",         "Move",     "UpdateSelected",
                                          "InitializePotentialDrag", "BeginDrag", "EndDrag", "Submit",
                                          "Cancel"};
};
}  // namespace bf
