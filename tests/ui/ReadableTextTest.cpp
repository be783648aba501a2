// Every interface text that tells the player something reads at arm's length on a phone: at
// least 28 pixels high on a 540x960 screen, at the smallest size a translation may shrink it to.
#include <filesystem>
#include <regex>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Label.h"
#include "ui/UiFixture.h"

namespace {

constexpr float kMinPixels = 28.0f;

// Words, numbers or a coin amount; arrows, checks and plus signs read at any size.
bool CarriesInformation(const std::string& text) {
  static const std::regex info(R"([A-Za-z0-9]|<sprite)");
  return std::regex_search(text, info);
}

std::string PathOf(const bf::SceneObject* o) {
  std::string p = o->Name();
  for (const bf::SceneObject* up = o->Parent(); up; up = up->Parent()) p = up->Name() + "/" + p;
  return p;
}

class ReadableTextTest : public uitest::UiTest {};

TEST_F(ReadableTextTest, EveryInformationLabelIsAtLeast28PixelsAt540x960) {
  ASSERT_EQ(bf::Screen::Width(), 540);
  MakeScene();
  // The screens, and the templates made under them at run time (shop buttons, the loader).
  std::vector<bf::SceneObject*> roots = {root};
  for (const char* path : {"UI/ItemShop", "UILoader"}) {
    auto t = bf::Resources::Load<bf::Template>(path);
    ASSERT_TRUE(t && t->Root()) << path;
    roots.push_back(world->Instantiate(*t->Root()));
  }
  const bf::Canvas* screens = root->GetComponentInChildren<bf::Canvas>(true);
  ASSERT_NE(screens, nullptr);
  const float shopScale = screens->ScaleFactor();
  EXPECT_NEAR(shopScale, 0.5f, 1e-4f) << "the 1080x1920 reference on a 540x960 screen";

  std::string small;
  int checked = 0;
  for (bf::SceneObject* r : roots)
    for (bf::Label* l : r->GetComponentsInChildren<bf::Label>(true)) {
      if (!CarriesInformation(l->text)) continue;
      const bf::Canvas* canvas = l->GameObject().GetComponentInParent<bf::Canvas>();
      const float scale = canvas ? canvas->ScaleFactor() : shopScale;  // shop buttons go under the screens
      const float smallest = l->autoSize ? std::min(l->fontSizeMin, l->fontSizeMax) : l->fontSize;
      ++checked;
      if (smallest * scale + 1e-3f < kMinPixels)
        small += "  " + PathOf(&l->GameObject()) + " \"" + l->text + "\": " + std::to_string(smallest * scale) + " px\n";
    }
  EXPECT_GT(checked, 40);
  EXPECT_TRUE(small.empty()) << "labels under " << kMinPixels << " px at 540x960:\n" << small;
}

}  // namespace
