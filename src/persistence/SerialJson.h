#pragma once
#include <nlohmann/json.hpp>

#include "platform/io/ObjectSerializer.h"

// The object-serializer value of a JSON document, so that records saved as JSON can be hashed and
// compared through their serializer bytes: objects become records (fields in key order), arrays
// records whose fields are named "0", "1", ..., null an empty record.
bf::SerialValue JsonToSerial(const nlohmann::json& j);
