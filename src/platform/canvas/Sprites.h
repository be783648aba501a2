#pragma once
#include <memory>
#include <string>

#include "platform/canvas/DrawList.h"
#include "platform/core/Math.h"

namespace bf {

// Sprites by resource path and sprites drawn in code, so the interface looks finished without
// art files. Load("Sprites/coin") reads <assets>/Sprites/coin.png; "Generated/<Name>" gives a
// generated one: White, RoundedRect, Circle, Ring, Coin, Gradient, Star. Cached by path.
class Sprites {
 public:
  static std::shared_ptr<Sprite> Load(const std::string& path);
  // An RGBA image from a PNG file (stb_image); nullptr and a message in error on failure.
  static std::shared_ptr<Image> LoadPng(const std::string& file, std::string* error = nullptr);
  static std::shared_ptr<Sprite> FromImage(std::shared_ptr<Image> image, const std::string& name);

  static std::shared_ptr<Sprite> White();
  // White rounded rectangle whose corners are nine-slice borders (use ImageType::Sliced).
  static std::shared_ptr<Sprite> RoundedRect();
  static std::shared_ptr<Sprite> Circle();
  static std::shared_ptr<Sprite> Ring();
  // Gold coin with a rim and an embossed star: the currency icon.
  static std::shared_ptr<Sprite> Coin();
  // Vertical white gradient, opaque at the top to transparent at the bottom (tint it).
  static std::shared_ptr<Sprite> Gradient();
  static std::shared_ptr<Sprite> Star();

  // The placeholder shown for a picture that does not load (path: the one wanted).
  static std::shared_ptr<Sprite> Missing(const std::string& path);
  static void ClearCache();
};

// Field codec support: sprites are written as their path.
const std::string& SpritePath(const Sprite& s);

}  // namespace bf
