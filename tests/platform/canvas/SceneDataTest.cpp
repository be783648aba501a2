/*
 * Builds interface trees from JSON text with BuildObjectsFromText and checks that fields, sprites
 * and references between objects arrive on live components. Tests reach the components through
 * Find and GetComponent, and the expected values repeat the literals of the JSON. The sprite tests
 * go down to pixels: generated pictures are probed at chosen points, and file pictures are encoded
 * here as PNG, written to a temporary folder and read back through Sprites::Load. The resource
 * root and the sprite cache are shared state, so the test that moves them also puts them back.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "CanvasFixture.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/Sprites.h"
#include "platform/canvas/Toggle.h"
#include "platform/canvas/VerticalLayoutGroup.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"

namespace bf {
namespace {

using SceneData = CanvasFixture;

// InterfaceBuildsFromSceneFiles repeats these names and numbers as expectations, so change both
// together. Colours appear both as hex text and as number arrays. Sound names its graphic by a
// path from the root object, while Pause leaves targetGraphic out so that the button has to find
// it.
const char* kHud = R"({"objects": [{
  "name": "Hud",
  "components": [{"type": "Canvas", "sortingOrder": 3},
                 {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}],
  "children": [
    {"name": "Coins", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "anchoredPosition": [-40, -40], "sizeDelta": [300, 90]},
      {"type": "RichLabel", "text": "25 <sprite index=0>", "fontSize": 64, "alignment": "MiddleRight",
       "color": "#FFD040", "spriteSet": ["Generated/Coin"]}]},
    {"name": "Gauge", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [-200, 40]},
      {"type": "UiImage", "sprite": "Generated/RoundedRect", "imageType": "Filled", "fillMethod": "Horizontal",
       "fillAmount": 0.4}]},
    {"name": "Pause", "components": [
      {"type": "RectTransform", "sizeDelta": [120, 120]},
      {"type": "UiImage", "sprite": "Generated/Circle", "color": [0.2, 0.6, 1, 1]},
      {"type": "Button", "interactable": false, "colors": {"pressedColor": "#808080"}}]},
    {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "UiImage"},
      {"type": "Toggle", "isOn": false, "targetGraphic": "#Hud/Sound"}]},
    {"name": "List", "components": [{"type": "RectTransform"},
      {"type": "VerticalLayoutGroup", "padding": [10, 20, 30, 40], "spacing": 12, "childAlignment": "UpperCenter"}]}
  ]}]})";

TEST_F(SceneData, InterfaceBuildsFromSceneFiles) {
  std::vector<SceneObject*> roots;
  std::string error;
  ASSERT_TRUE(BuildObjectsFromText(world, kHud, "hud.json", &world.ActiveScene(), roots, error)) << error;
  SceneObject* hud = roots[0];
  EXPECT_EQ(hud->GetComponent<Canvas>()->sortingOrder, 3);
  EXPECT_FLOAT_EQ(hud->GetComponent<CanvasScaler>()->matchWidthOrHeight, 1.0f);

  auto* coins = hud->Find("Coins")->GetComponent<RichLabel>();
  EXPECT_EQ(coins->alignment, TextAnchor::MiddleRight);
  ASSERT_EQ(coins->spriteSet.size(), 1u);
  EXPECT_EQ(coins->spriteSet[0], Sprites::Coin()) << "generated sprites are shared by path";
  EXPECT_NEAR(coins->color.g, 0xD0 / 255.0f, 1e-5f);
  // The expected size is half of sizeDelta, 300x90 to 150x45, so the canvas scale is 0.5. The
  // offset of -40 becomes 20 pixels inwards from the top right corner, and the left edge is 540 -
  // 20 - 150 = 370.
  ExpectRectNear(hud->Find("Coins")->GetComponent<RectTransform>()->ScreenRect(), 540 - 20 - 150, 20, 150, 45);

  auto* gauge = hud->Find("Gauge")->GetComponent<UiImage>();
  EXPECT_EQ(gauge->imageType, ImageType::Filled);
  EXPECT_FLOAT_EQ(gauge->fillAmount, 0.4f);
  EXPECT_EQ(gauge->sprite, Sprites::RoundedRect());

  auto* pause = hud->Find("Pause")->GetComponent<Button>();
  EXPECT_FALSE(pause->interactable);
  // 0x80 is 128, and six hex digits carry no alpha, so it comes out as 1.
  EXPECT_EQ(pause->colors.pressedColor, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
  EXPECT_EQ(pause->targetGraphic.Get(), hud->Find("Pause")->GetComponent<UiImage>()) << "found on its object";

  auto* sound = hud->Find("Sound")->GetComponent<Toggle>();
  EXPECT_FALSE(sound->isOn);
  EXPECT_EQ(sound->targetGraphic.Get(), hud->Find("Sound")->GetComponent<UiImage>());

  auto* list = hud->Find("List")->GetComponent<VerticalLayoutGroup>();
  EXPECT_EQ(list->padding, (RectOffset{10, 20, 30, 40}));
  EXPECT_EQ(list->childAlignment, TextAnchor::UpperCenter);

  // A copy of the tree is a working interface of its own.
  SceneObject* copy = world.Instantiate(*hud);
  auto* copyToggle = copy->Find("Sound")->GetComponent<Toggle>();
  // The reference must move to the image inside the copy; if it still pointed into hud, the copied
  // toggle would tint the original's picture.
  EXPECT_EQ(copyToggle->targetGraphic.Get(), copy->Find("Sound")->GetComponent<UiImage>());
  EXPECT_EQ(copyToggle->onValueChanged.Count(), 0);
  EXPECT_FALSE(Canvases().BuildDrawList().vertices.empty());

  // Field values round-trip through the registry.
  const TypeInfo* info = TypeRegistry::Find("UiImage");
  // An ASSERT, because info is dereferenced on the next line.
  ASSERT_NE(info, nullptr);
  Json j = info->Write(gauge);
  // Written data holds the sprite's path and the enum's name, the same forms the JSON above uses,
  // so the output can be read in again.
  EXPECT_EQ(j["sprite"], "Generated/RoundedRect");
  EXPECT_EQ(j["fillMethod"], "Horizontal");
}

TEST_F(SceneData, UnknownSpriteIsOneErrorLineAndAVisiblePlaceholder) {
  // One missing picture must not take the whole file down: it is named once and shown as a
  // checkerboard, and the data still names the picture it wants.
  const char* json = R"({"objects":[{"name":"A","components":[{"type":"UiImage","sprite":"Sprites/none"}]}]})";
  std::vector<SceneObject*> roots;
  std::string error;
  LogCapture log;
  ASSERT_TRUE(BuildObjectsFromText(world, json, "x.json", &world.ActiveScene(), roots, error)) << error;
  EXPECT_EQ(log.Count("Sprite \"Sprites/none\" not loaded"), 1);
  auto* image = roots.at(0)->GetComponent<UiImage>();
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->sprite && image->sprite->image);
  // Only the first pixel is looked at: red 255, green 0, blue 255.
  const auto& rgba = image->sprite->image->rgba;
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[1], 0);
  EXPECT_EQ(rgba[2], 255) << "magenta";
  EXPECT_EQ(TypeRegistry::Find("UiImage")->Write(image)["sprite"], "Sprites/none");
}

// A minimal PNG writer (stored deflate blocks) so the test does not need an image library.
uint32_t Crc(const std::string& s) {
  // CRC-32 as PNG defines it: start from all ones, take bits lowest first, invert at the end.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) {
    c ^= b;
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit. For c = 1 the shift leaves 0 and the result is 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
// PNG stores integers with the highest byte first, so a width of 3 becomes the bytes 0, 0, 0, 3.
std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// The length counts the data alone, but the checksum covers type and data. IEND therefore has
// length 0 and still a checksum over its four letters.
std::string Chunk(const std::string& type, const std::string& data) {
  return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc(type + data));
}
// Expects w * h * 4 bytes of RGBA and at least one pixel. All rows go into one stored block, whose
// length field has 16 bits, so h * (1 + w * 4) must not pass 65535; the 3x2 picture below needs 2
// * 13 = 26.
std::string Png(int w, int h, const std::vector<uint8_t>& rgba) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    // Each row begins with its filter type; 0 means the pixels follow unchanged.
    raw.push_back(0);
    raw.append(reinterpret_cast<const char*>(&rgba[static_cast<size_t>(y) * w * 4]), static_cast<size_t>(w) * 4);
  }
  // Adler-32 over the uncompressed rows, which zlib requires at the end of its stream. The sum a
  // must start at 1, and b goes into the upper 16 bits.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  std::string z = "\x78\x01";
  z.push_back(1);  // final stored block
  // A stored block gives its length low byte first and then the complement of it, which decoders
  // compare. For 26 bytes that is 1A 00 E5 FF.
  uint16_t len = static_cast<uint16_t>(raw.size());
  z.push_back(static_cast<char>(len & 0xFF));
  z.push_back(static_cast<char>(len >> 8));
  z.push_back(static_cast<char>(~len & 0xFF));
  z.push_back(static_cast<char>((~len >> 8) & 0xFF));
  z += raw + Be32((b << 16) | a);
  // Eight bits a channel and colour type 6, RGBA. The explicit length 5 keeps the three zero
  // bytes, where a plain literal would end at the first one.
  std::string ihdr = Be32(static_cast<uint32_t>(w)) + Be32(static_cast<uint32_t>(h)) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", z) + Chunk("IEND", "");
}

TEST_F(SceneData, SpritesLoadFromPngFilesUnderTheAssetsFolder) {
  std::string oldRoot = Resources::Root();
  // The process id keeps test runs at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("bf_canvas_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Sprites");
  // Six pixels with alpha from 0 to 255. White with alpha 0 would lose its colour if the loader
  // multiplied by alpha, and the exact comparison below would show it.
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80};
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before anything loads it.
  std::ofstream(dir / "Sprites" / "dots.png", std::ios::binary) << Png(3, 2, px);
  std::ofstream(dir / "Sprites" / "broken.png", std::ios::binary) << "not a png";
  Resources::SetRoot(dir.string());
  Sprites::ClearCache();

  auto s = Sprites::Load("Sprites/dots");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size, Vec2(3, 2));
  EXPECT_EQ(s->image->rgba, px);
  EXPECT_EQ(s->name, "Sprites/dots");
  EXPECT_EQ(Sprites::Load("Sprites/dots"), s);
  {
    LogCapture log;
    // A direct load of an unreadable picture gives null and a log line; the checkerboard seen in
    // the previous test comes with building a scene.
    EXPECT_EQ(Sprites::Load("Sprites/broken"), nullptr);
    EXPECT_TRUE(log.Contains("Sprites/broken"));
  }

  Resources::SetRoot(oldRoot);
  // Sprites loaded from the temporary folder must not answer later lookups made under the old
  // root.
  Sprites::ClearCache();
  std::filesystem::remove_all(dir);
}

TEST_F(SceneData, GeneratedSpritesHaveShape) {
  auto alphaAt = [](const Sprite& s, int x, int y) {
    // Rows lie one after another with four bytes a pixel, alpha last. At width 128 the point (64,
    // 64) is byte (64 * 128 + 64) * 4 + 3 = 33027.
    return s.image->rgba[(static_cast<size_t>(y) * s.image->width + x) * 4 + 3];
  };
  auto circle = Sprites::Circle();
  EXPECT_EQ(alphaAt(*circle, 64, 64), 255);
  EXPECT_EQ(alphaAt(*circle, 0, 0), 0);
  auto coin = Sprites::Coin();
  // The index is right only while the coin is 128 pixels wide.
  const uint8_t* mid = &coin->image->rgba[(64 * 128 + 64) * 4];
  EXPECT_GT(mid[0], mid[2]) << "gold: more red than blue";
  EXPECT_EQ(alphaAt(*coin, 2, 2), 0);
  auto rr = Sprites::RoundedRect();
  EXPECT_EQ(rr->border, Vec4(24));
  EXPECT_EQ(alphaAt(*rr, 0, 0), 0) << "rounded corner";
  // x = 32 lies beyond the 24 pixel border, where the corner's curve has ended.
  EXPECT_EQ(alphaAt(*rr, 32, 0), 255) << "straight edge";
  auto g = Sprites::Gradient();
  EXPECT_GT(alphaAt(*g, 1, 0), alphaAt(*g, 1, 255));
  EXPECT_EQ(Sprites::Load("Generated/Nope"), nullptr);
}

}  // namespace
}  // namespace bf
