#pragma once
#include <filesystem>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bf {
class Rigidbody;
class SceneObject;
}  // namespace bf

namespace assets_test {

// Template resource paths ("Models/Player") under an assets folder, file-name order; data assets
// (meshes, materials, skin models) are left out.
std::vector<std::string> TemplatePaths(const std::string& folder);

// A fresh world with every type of the game registered and a balloon manager that has colours,
// stepped one 0.02 s physics step per frame. The game may save while a figure flies, so each test
// gets its own data folder: never the player's, never another test's.
class AssetFixture : public ::testing::Test {
 protected:
  std::filesystem::path dataDir;
  bf::World world;

  void SetUp() override;
  void TearDown() override;
  // Instantiates a template at the origin; fails the test when it is missing.
  bf::SceneObject* Spawn(const std::string& path);
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(0.02);
  }
};

// Follows child indices; nullptr when one is missing.
bf::SceneObject* ChildAt(bf::SceneObject* root, const std::vector<int>& path);
// "6/0/0/4/0" -> {6, 0, 0, 4, 0}
std::vector<int> ParsePath(const std::string& path);
// The nearest Rigidbody strictly above o.
bf::Rigidbody* ParentBody(bf::SceneObject* o);

}  // namespace assets_test
