#pragma once
#include <optional>
#include <vector>

#include "platform/core/TypeRegistry.h"

// A list that may be missing altogether (null or absent in scene data), which some components
// treat differently from an empty list.
namespace bf {
template <typename T>
struct FieldCodec<std::optional<std::vector<T>>> {
  static void Read(const Json& j, std::optional<std::vector<T>>& v, LoadContext& c) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    v.emplace();
    FieldCodec<std::vector<T>>::Read(j, *v, c);
  }
  static Json Write(const std::optional<std::vector<T>>& v) {
    return v ? FieldCodec<std::vector<T>>::Write(*v) : Json(nullptr);
  }
  static void Remap(std::optional<std::vector<T>>& v, const RemapMap& m) {
    if (v) FieldCodec<std::vector<T>>::Remap(*v, m);
  }
};
}  // namespace bf
