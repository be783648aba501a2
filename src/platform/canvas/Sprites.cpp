/*
 * Hands out shared sprites by path from one static cache, filling a miss either by running a
 * shading function over a pixel grid or by decoding a file with stb_image. Load is the entry: it
 * looks in the cache, then goes to Generate for paths under "Generated/" or to LoadPng and
 * FromImage for the rest. The named getters are Load with a fixed path, while Missing and
 * FromImage bypass the cache. The cache has no lock, so Load and ClearCache must not overlap on
 * two threads.
 */
#include "platform/canvas/Sprites.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace bf {

namespace {

// A function-local static is built on first use, so static initialisers elsewhere may load
// sprites.
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> c;
  return c;
}

// Renders size x size with 4x4 supersampling; shade returns premultiplied-free RGBA for a point
// in [-1, 1]^2 (y up).
std::shared_ptr<Image> Render(int w, int h, const std::function<Color(Vec2)>& shade, const std::string& name) {
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->name = name;
  // Four bytes per pixel, rows from the top; widening to size_t first keeps the product out of int
  // range limits.
  img->rgba.resize(static_cast<size_t>(w) * h * 4);
  constexpr int kSS = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Vec4 acc(0.0f);
      for (int sy = 0; sy < kSS; ++sy)
        for (int sx = 0; sx < kSS; ++sx) {
          // Sample centres mapped to [-1, 1] with y flipped: for w = 4, x = 0, sx = 0 this is
          // 0.125 / 4 * 2 - 1 = -0.9375, and the top row gets positive y.
          Vec2 p{(x + (sx + 0.5f) / kSS) / w * 2.0f - 1.0f, 1.0f - (y + (sy + 0.5f) / kSS) / h * 2.0f};
          Color c = shade(p);
          acc += Vec4(Vec3(c) * c.a, c.a);  // average in premultiplied form, then undo
        }
      acc /= static_cast<float>(kSS * kSS);
      // A pixel with no coverage has nothing to divide by; it becomes clear white.
      Vec3 rgb = acc.a > 0 ? Vec3(acc) / acc.a : Vec3(1.0f);
      uint8_t* px = &img->rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The clamp matters: the upper part of the coin's face is lit to slightly above 1, which
      // would not fit a byte.
      for (int i = 0; i < 3; ++i) px[i] = static_cast<uint8_t>(std::lround(Clamp01(rgb[i]) * 255.0f));
      px[3] = static_cast<uint8_t>(std::lround(Clamp01(acc.a) * 255.0f));
    }
  return img;
}

bool InStar(Vec2 p, float outer, float inner) {
  float a = std::atan2(p.x, p.y);  // 0 at the top
  float r = glm::length(p);
  float seg = 2.0f * kPi / 5.0f;
  // fmod keeps the sign of its argument, so a full turn is added first. With seg at 72 degrees, a
  // = 80 gives (80 + 360 + 36) mod 72 - 36 = 8, that is 8 degrees past the second tip.
  float t = std::fmod(a + 2.0f * kPi + seg * 0.5f, seg) - seg * 0.5f;  // -seg/2..seg/2 around a point
  // Folded into one half point: inside when on the centre's side of the edge from the tip
  // (angle 0, outer radius) to the notch (angle seg/2, inner radius).
  Vec2 tip{0, outer}, notch{inner * std::sin(seg * 0.5f), inner * std::cos(seg * 0.5f)};
  Vec2 e = notch - tip;
  Vec2 q{r * std::sin(std::abs(t)), r * std::cos(std::abs(t))};
  // At the centre the cross product is -e.x * outer, which is negative, so zero or less means the
  // inner side of the edge.
  float cross = e.x * (q.y - tip.y) - e.y * (q.x - tip.x);
  return cross <= 0.0f;
}

std::shared_ptr<Sprite> Make(const std::string& name, std::shared_ptr<Image> img, Vec4 border = Vec4(0.0f)) {
  auto s = Sprites::FromImage(std::move(img), name);
  s->border = border;
  return s;
}

std::shared_ptr<Sprite> Generate(const std::string& kind) {
  const std::string name = "Generated/" + kind;
  if (kind == "White") return Make(name, Render(4, 4, [](Vec2) { return Color(1.0f); }, name));
  if (kind == "RoundedRect") {
    constexpr int kSize = 64;
    constexpr float kRadius = 24.0f;
    auto shade = [](Vec2 p) {
      Vec2 px = glm::abs(p) * (kSize * 0.5f);  // pixels from the centre
      // Distance beyond the inner core, whose half size is 32 - 24 = 8. The point (32, 0) gives q
      // = (24, 0) and is just inside; (30, 30) gives a length of about 31 and is cut off.
      Vec2 q = glm::max(px - Vec2(kSize * 0.5f - kRadius), Vec2(0.0f));
      float d = glm::length(q) - kRadius;
      return Color(1, 1, 1, d <= 0 ? 1.0f : 0.0f);
    };
    // Borders equal to the radius keep the corners unstretched and leave 64 - 48 = 16 pixels in
    // the middle to stretch.
    return Make(name, Render(kSize, kSize, shade, name), Vec4(kRadius));
  }
  if (kind == "Circle")
    return Make(name, Render(128, 128, [](Vec2 p) { return Color(1, 1, 1, glm::length(p) <= 1.0f ? 1.0f : 0.0f); }, name));
  if (kind == "Ring")
    return Make(name, Render(128, 128, [](Vec2 p) {
      float r = glm::length(p);
      return Color(1, 1, 1, r <= 1.0f && r >= 0.8f ? 1.0f : 0.0f);
    }, name));
  if (kind == "Star")
    return Make(name, Render(128, 128, [](Vec2 p) { return Color(1, 1, 1, InStar(p, 0.98f, 0.42f) ? 1.0f : 0.0f); }, name));
  if (kind == "Gradient") {
    return Make(name, Render(4, 256, [](Vec2 p) { return Color(1, 1, 1, (p.y + 1.0f) * 0.5f); }, name));
  }
  if (kind == "Coin") {
    auto shade = [](Vec2 p) {
      float r = glm::length(p);
      if (r > 1.0f) return Color(1, 1, 1, 0);
      const Vec3 rim(0.78f, 0.50f, 0.08f), face(1.0f, 0.80f, 0.20f), emboss(0.92f, 0.62f, 0.10f);
      if (r > 0.80f) {
        // Rim, lit from the top-left.
        float light = 0.85f + 0.25f * glm::dot(glm::normalize(p + Vec2(1e-4f)), glm::normalize(Vec2(-1, 1)));
        // The light factor runs from 1.10 facing the top-left to 0.60 on the opposite side.
        return Color(rim * light, 1.0f);
      }
      // Brightness falls with height, from a factor of 1.05 at y = 1 to 0.90 at y = -1.
      Vec3 c = face * (1.05f - 0.15f * (1.0f - p.y) * 0.5f);
      if (InStar(p * 1.0f, 0.58f, 0.25f)) c = emboss;
      // Shine across the upper left.
      if (p.x + p.y > 0.25f && p.x + p.y < 0.45f) c = glm::mix(c, Vec3(1.0f, 0.95f, 0.7f), 0.5f);
      return Color(c, 1.0f);
    };
    return Make(name, Render(128, 128, shade, name));
  }
  // An unknown kind; Load logs it.
  return nullptr;
}

}  // namespace

const std::string& SpritePath(const Sprite& s) { return s.name; }

std::shared_ptr<Sprite> Sprites::FromImage(std::shared_ptr<Image> image, const std::string& name) {
  auto s = std::make_shared<Sprite>();
  // Read the size before the image is moved away below. A null image gives a sprite of size zero.
  s->size = image ? Vec2(static_cast<float>(image->width), static_cast<float>(image->height)) : Vec2(0.0f);
  s->image = std::move(image);
  s->name = name;
  return s;
}

std::shared_ptr<Image> Sprites::LoadPng(const std::string& file, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb_image convert to RGBA whatever the file holds; n only receives the
  // file's own channel count.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
    return nullptr;
  }
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  // The pixels are copied, so the decoder's buffer can be freed at once.
  img->rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  img->name = file;
  stbi_image_free(data);
  return img;
}

std::shared_ptr<Sprite> Sprites::Load(const std::string& path) {
  auto& c = Cache();
  auto it = c.find(path);
  // Every caller shares this object, so changing its border or image shows wherever the sprite is
  // used.
  if (it != c.end()) return it->second;
  std::shared_ptr<Sprite> s;
  if (path.rfind("Generated/", 0) == 0) {
    // Skips the 10 characters of "Generated/".
    s = Generate(path.substr(10));
    if (!s) Log::Error("Unknown generated sprite \"" + path + "\"");
  } else {
    std::filesystem::path file = std::filesystem::path(Resources::Root()) / path;
    // An extension in the path is kept, so other formats can be named explicitly.
    if (!file.has_extension()) file += ".png";
    std::string error;
    if (auto img = LoadPng(file.string(), &error)) {
      // Named by the requested path rather than the file, because SpritePath writes this name into
      // saved data.
      s = FromImage(img, path);
    } else {
      Log::Error("Sprite \"" + path + "\" not loaded: " + error);
    }
  }
  // Failures are not cached: a later call tries again, and logs again.
  if (s) c[path] = s;
  return s;
}

std::shared_ptr<Sprite> Sprites::White() { return Load("Generated/White"); }
std::shared_ptr<Sprite> Sprites::RoundedRect() { return Load("Generated/RoundedRect"); }
std::shared_ptr<Sprite> Sprites::Circle() { return Load("Generated/Circle"); }
std::shared_ptr<Sprite> Sprites::Ring() { return Load("Generated/Ring"); }
std::shared_ptr<Sprite> Sprites::Coin() { return Load("Generated/Coin"); }
std::shared_ptr<Sprite> Sprites::Gradient() { return Load("Generated/Gradient"); }
std::shared_ptr<Sprite> Sprites::Star() { return Load("Generated/Star"); }
std::shared_ptr<Sprite> Sprites::Missing(const std::string& path) {
  // A magenta and black checkerboard: nothing drawn on purpose looks like it.
  auto img = std::make_shared<Image>();
  img->width = img->height = 64;
  img->rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Squares of 16 pixels, four to a side: (0, 0) sums to 0 and is magenta, (16, 0) sums to 1
      // and is dark.
      const bool on = ((x / 16) + (y / 16)) % 2 == 0;
      uint8_t* p = &img->rgba[static_cast<size_t>(y * 64 + x) * 4];
      p[0] = on ? 255 : 30;
      p[1] = 0;
      p[2] = on ? 255 : 30;
      p[3] = 255;
    }
  img->name = "missing " + path;
  return FromImage(img, path);  // keeps the path, so the data still names the picture it wants
}

// Sprites still held elsewhere live on, but the next Load of the same path makes a different
// object.
void Sprites::ClearCache() { Cache().clear(); }

}  // namespace bf
