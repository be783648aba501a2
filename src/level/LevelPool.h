#pragma once
#include <memory>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/core/TypeRegistry.h"

// An ordered list of level templates. In scene data a level that is missing or does not load is
// left out of its pool with one error line naming it, so the game plays the next level instead
// of losing the whole scene.
struct LevelPool : std::vector<std::shared_ptr<bf::Template>> {
  using Base = std::vector<std::shared_ptr<bf::Template>>;
  LevelPool() = default;
  LevelPool(Base levels) : Base(std::move(levels)) {}
  LevelPool(std::initializer_list<std::shared_ptr<bf::Template>> levels) : Base(levels) {}
};

namespace bf {
template <>
struct FieldCodec<LevelPool> {
  static void Read(const Json& j, LevelPool& v, LoadContext& c) {
    if (!j.is_array()) c.Fail("expected a list");
    v.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      c.Push(std::to_string(i));
      // A level that does not load is skipped, never replaced by a placeholder.
      c.allowStandIns = false;
      try {
        std::shared_ptr<Template> level;
        FieldCodec<std::shared_ptr<Template>>::Read(j[i], level, c);
        if (level) v.push_back(std::move(level));
      } catch (const DataError& e) {
        Log::Error(OneLineText(c.File() + ": " + e.what()) + "; the level is skipped");
      }
      c.allowStandIns = true;
      c.Pop();
    }
  }
  static Json Write(const LevelPool& v) { return FieldCodec<LevelPool::Base>::Write(v); }
};
}  // namespace bf
