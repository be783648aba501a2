#pragma once
#include "platform/core/Asset.h"
#include "platform/core/TypeRegistry.h"

enum class EGameConfigType { High = 0, Normal = 1, Medium = 2, Low = 3 };

// Quality settings; the boot applies the one at "GameConfigs/High".
class GameConfig : public bf::Asset {
 public:
  enum class DownScalingType {
    None = 0,
    ByOneAndAHalf = 1,
    ByTwo = 2,
    ByTwoAndAHalf = 3,
    ByThree = 4,
    ByThreeAndAHalf = 5,
    ByFour = 6
  };

  EGameConfigType Type = EGameConfigType::High;
  bool withRevives = true;
  bool withAds = true;
  bool withNotifications = true;
  bool supportRating = true;
  bool ForcedNoVSync = false;
  bool ForceFrameRate = false;
  int ForcedFrameRate = 30;
  DownScalingType resolutionDownScaling = DownScalingType::None;
  bool PhysicsAutoSyncTransforms = false;

  // Frame rate, resolution and physics transform sync.
  void Initialize();
  // The physics setting "synchronise moved transforms before each query" as last applied, for
  // the physics layer to pick up.
  // The resolution after down-scaling a screen of the given size.
  static void DownScaledSize(DownScalingType type, int width, int height, int& outWidth, int& outHeight);
};

template <>
struct bf::EnumNames<EGameConfigType> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"High", "Normal", "Medium", "Low"};
};
template <>
struct bf::EnumNames<GameConfig::DownScalingType> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"None",    "ByOneAndAHalf",   "ByTwo", "ByTwoAndAHalf",
                                          "ByThree", "ByThreeAndAHalf", "ByFour"};
};
