/*
 * Tests how a figure is dressed from the shop's item list: body colour, an optional hat under the
 * head, and optional meshes of its own. The fixture builds four items and two figures, and the
 * tests dress a figure by item, from the stored name, or as a rival. Choosing an item for the
 * player also stores its name, while dressing from the store only reads it.
 */
#include <gtest/gtest.h>

#include "shop/ShopFixture.h"

namespace {

// Dressing alone: a shop with its item list and two figures, no screens.
class Dressing : public shoptest::ShopTest {
 protected:
  // The base SetUp has to run first because the shop is created in its world. The item order
  // matters too: the first entry is the fallback outfit, and the tests pick items by index.
  void SetUp() override {
    ShopTest::SetUp();
    shop = world->CreateObject("Shop")->AddComponent<ShopManager>();
    shop->listItem = {Outfit("base", 0, 0, "#2fa6ff"), Outfit("mint", 2, 45, "#35d49a", "Shop/Hats/Mint"),
                      Outfit("grape", 3, 60, "#9b6bff", "Shop/Hats/Grape"), Outfit("sunny", 1, 30, "#ffd23a")};
    player = MakeFigure("Player");
    rival = MakeFigure("Rival");
  }
  // Counts every child of the head, so a hat left behind by an earlier outfit shows up as well.
  int HatsOn(bf::SceneObject* figure) {
    bf::SceneObject* head = Look(figure)->headParent.Get();
    return head->ChildCount();
  }
  bf::SceneObject* player = nullptr;
  bf::SceneObject* rival = nullptr;
};

TEST_F(Dressing, HeadPiecesAreSwappedNeverStacked) {
  CustomiseCharacter* look = Look(player);
  look->SetItem(shop->listItem[1].get());
  ASSERT_EQ(HatsOn(player), 1);
  EXPECT_EQ(look->hat->Parent(), look->headParent.Get());
  look->SetItem(shop->listItem[2].get());
  EXPECT_EQ(HatsOn(player), 1) << "hat to hat: exactly one";
  EXPECT_EQ(look->hat->Name(), "HatGrape");
  look->SetItem(shop->listItem[3].get());
  EXPECT_EQ(HatsOn(player), 0) << "an item without a hat takes the hat off";
  EXPECT_EQ(look->hat.Get(), nullptr);
  EXPECT_EQ(BodyColour(player), Hex("#ffd23a"));
  EXPECT_EQ(Data().cloth, "sunny");
}

// The head is turned before the hat goes on, so a hat attached with a fixed world rotation would
// be 30 degrees off.
TEST_F(Dressing, HatFollowsTheHeadsRotation) {
  CustomiseCharacter* look = Look(player);
  look->headParent->GetTransform().SetRotation(bf::QuatFromEuler({0, 0, 30}));
  look->SetItem(shop->listItem[1].get());
  const bf::Quat a = look->hat->GetTransform().Rotation(), b = look->headParent->GetTransform().Rotation();
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// An unknown name leads to the first item being worn, yet the stored name has to survive.
// Otherwise merely showing the figure would overwrite the player's choice.
TEST_F(Dressing, StoredNameDecidesAndUnknownNamesFallBackToTheFirstItem) {
  struct Case {
    const char* stored;
    const char* worn;
    bool hat;
  };
  const Case cases[] = {{"grape", "grape", true}, {"no-such-item", "base", false}, {"veriz", "base", false}};
  for (const Case& c : cases) {
    Data().cloth = c.stored;
    Look(player)->UpdateModel();
    EXPECT_EQ(Look(player)->WornItem(), c.worn) << c.stored;
    EXPECT_EQ(HatsOn(player), c.hat ? 1 : 0) << c.stored;
    EXPECT_EQ(Data().cloth, c.stored) << "dressing from the store changes nothing stored";
  }
}

// The player is dressed first, so a rival that read the stored name would turn up in the grape
// outfit with its hat.
TEST_F(Dressing, RivalsWearTheBaseBodyWhateverThePlayerWears) {
  Look(player)->SetItem(shop->listItem[2].get());
  Look(rival)->SetIAModel();
  EXPECT_EQ(BodyColour(rival), Hex("#2fa6ff"));
  EXPECT_EQ(Look(rival)->WornItem(), "base");
  EXPECT_EQ(HatsOn(rival), 0);
  EXPECT_EQ(BodyColour(player), Hex("#9b6bff"));
}

TEST_F(Dressing, AnOutfitWithItsOwnBodyReplacesTheMeshes) {
  auto body = std::make_shared<bf::SkinModel>();
  body->primitives = {"box"};
  shop->listItem[3]->model = body;
  Look(player)->SetItem(shop->listItem[3].get());
  auto* skin = player->GetChild(0)->GetChild(0)->GetComponent<bf::CharacterSkin>();
  EXPECT_EQ(skin->Meshes()[0], body->PartMesh(0));
  // Without a body of its own an outfit keeps the figure's meshes.
  const auto before = skin->Meshes();
  Look(player)->SetItem(shop->listItem[0].get());
  EXPECT_EQ(skin->Meshes(), before);
}

}  // namespace
