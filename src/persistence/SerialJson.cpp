/*
 * Walks a JSON document recursively, one call per nested value, and builds the matching serializer
 * value from the leaves up.
 */
#include "persistence/SerialJson.h"

bf::SerialValue JsonToSerial(const nlohmann::json& j) {
  using nlohmann::json;
  switch (j.type()) {
    case json::value_t::string: return bf::SerialValue(j.get<std::string>());
    case json::value_t::boolean: return bf::SerialValue(j.get<bool>());
    case json::value_t::number_integer: return bf::SerialValue(j.get<int64_t>());
    // The parser stores non-negative integers as unsigned; casting gives 5 the same serial value
    // whether it was held signed or unsigned.
    case json::value_t::number_unsigned: return bf::SerialValue(static_cast<int64_t>(j.get<uint64_t>()));
    case json::value_t::number_float: return bf::SerialValue(j.get<double>());
    case json::value_t::object: {
      bf::SerialRecord r;
      for (auto& [k, v] : j.items()) r.Add(k, JsonToSerial(v));
      return bf::SerialValue(std::move(r));
    }
    case json::value_t::array: {
      bf::SerialRecord r;
      for (size_t i = 0; i < j.size(); ++i) r.Add(std::to_string(i), JsonToSerial(j[i]));
      return bf::SerialValue(std::move(r));
    }
    default: return bf::SerialValue(bf::SerialRecord{});
  }
}
