/*
 * Plays the shop as a customer would: buttons are tapped, and the saved data, the button parts and
 * the two dressed figures are compared with what the tap should have caused. A test first gives
 * the player a level index, coins and sometimes ownership, then builds the shop with MakeShop and
 * opens it, so the buttons are judged against that data. Ownership of the listed items lives in
 * itemShopListUnlock by item index, while the daily skin has its own flag. The last tests build
 * shop parts without their references and check that they cope.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Animator.h"
#include "platform/core/Log.h"
#include "shop/ShopFixture.h"

using shoptest::ShopTest;

namespace {

// Filled by position, both in StateOf and in the table of expected rows. The first four fields are
// all bools, so swapping two of them still compiles and quietly compares the wrong parts.
struct ButtonState {
  bool interactable, priceShown, lockShown, worn;
  float iconAlpha;
};

// Follows the pointers to the button, price, lock text, pin and preview without checking them, so
// it suits only buttons that have all their parts.
ButtonState StateOf(const ItemShopUI& b) {
  return {b.button->interactable, b.price->ActiveSelf(), b.unlockText->GameObject().ActiveSelf(),
          b.pinEquiped->ActiveSelf(), b.preview->color.a};
}

}  // namespace

// The items stand in the order base, sunny, mint, royal, which gives them the indices 0 to 3 in
// itemShopListUnlock. The daily skin's button comes after them.
TEST_F(ShopTest, ANewPlayerSeesOwnedForSaleAndLockedButtons) {
  MakeShop();
  ASSERT_EQ(shop->listItemUI.size(), 5u) << "one button per item, then the daily skin's";
  EXPECT_TRUE(DailyButton()->isDailyItem);
  EXPECT_EQ(DailyButton()->itemData->name, "veriz");
  EXPECT_EQ(Data().cloth, "base");
  OpenShop();

  struct Case {
    const char* name;
    ButtonState want;
    const char* lockText;
  };
  // The player starts at level index 0, that is level 1. Sunny is therefore for sale, while mint
  // and royal stay locked and show the level they wait for instead of a price.
  const Case cases[] = {
      {"base", {true, false, false, true, 1.0f}, nullptr},    // owned and worn
      {"sunny", {true, true, false, false, 1.0f}, nullptr},   // for sale at level 1
      {"mint", {false, false, true, false, 0.25f}, "Reach lvl 2"},
      {"royal", {false, false, true, false, 0.25f}, "Reach lvl 3"},
  };
  for (const Case& c : cases) {
    ItemShopUI* b = Button(c.name);
    // Must stop the test here, because StateOf dereferences the button on the next line.
    ASSERT_NE(b, nullptr);
    const ButtonState s = StateOf(*b);
    EXPECT_EQ(s.interactable, c.want.interactable) << c.name;
    EXPECT_EQ(s.priceShown, c.want.priceShown) << c.name;
    EXPECT_EQ(s.lockShown, c.want.lockShown) << c.name;
    EXPECT_EQ(s.worn, c.want.worn) << c.name;
    EXPECT_FLOAT_EQ(s.iconAlpha, c.want.iconAlpha) << c.name;
    if (c.lockText) {
      EXPECT_EQ(b->unlockText->Text(), c.lockText);
    }
  }
  EXPECT_EQ(Button("sunny")->price->GetChild(0)->GetComponent<bf::RichLabel>()->Text(), "30");
  EXPECT_EQ(Button("mint")->preview->color, bf::Color(0, 0, 0, 0.25f)) << "black at a quarter";

  // The daily skin is locked too, but by its reward and not by a level, so it shows neither a
  // price nor a level number.
  const ButtonState daily = StateOf(*DailyButton());
  EXPECT_FALSE(daily.interactable);
  EXPECT_FALSE(daily.priceShown);
  EXPECT_EQ(DailyButton()->unlockText->Text(), "Daily reward");
}

TEST_F(ShopTest, BuyingWithExactlyThePriceThroughTheScreensLeavesNoCoins) {
  // Coins equal to the price are the lowest amount that may buy: 30 - 30 = 0. The test with 29
  // coins holds the other side of this limit.
  MakeShop(0, 30);
  OpenShop();
  Tap(&Button("sunny")->GameObject());
  ASSERT_TRUE(Shown(ui->confirmBuy)) << "enough coins: the confirmation opens";
  EXPECT_EQ(ui->confirmBuytext->Text(), "Buy this item\nfor 30\u00a0<sprite index=0>?");
  EXPECT_EQ(Data().currencyCount, 30) << "nothing is spent before the yes";
  // The pressed item is remembered while the question is open, as the yes button itself names no
  // item.
  EXPECT_EQ(shop->buyingItem->name, "sunny");

  // This one press changes the coins, the ownership and the worn item. The coin label, the buttons
  // and the flying figure must follow without the shop being opened again.
  Tap(El("Canvas/Shop/ConfirmBuy/Body/BuyYes"));
  EXPECT_FALSE(Shown(ui->confirmBuy));
  EXPECT_EQ(Data().currencyCount, 0);
  EXPECT_TRUE(Data().itemShopListUnlock[1]);
  EXPECT_EQ(Data().cloth, "sunny") << "a bought item is worn at once";
  EXPECT_EQ(ui->shopCurrencyCount->Text(), "0");
  EXPECT_FALSE(Button("sunny")->price->ActiveSelf()) << "owned: no price";
  EXPECT_TRUE(Button("sunny")->pinEquiped->ActiveSelf());
  EXPECT_FALSE(Button("base")->pinEquiped->ActiveSelf());
  EXPECT_EQ(BodyColour(bm->player.Get()), Hex("#ffd23a")) << "the flying figure changes too";
  EXPECT_EQ(Look(bm->player.Get())->WornItem(), "sunny");
}

TEST_F(ShopTest, CancelLeavesTheItemUnbought) {
  MakeShop(0, 100);
  OpenShop();
  Tap(&Button("sunny")->GameObject());
  Tap(El("Canvas/Shop/ConfirmBuy/Body/BuyNo"));
  EXPECT_FALSE(Shown(ui->confirmBuy));
  // Cancelling forgets the item, unlike the refusal for too few coins, which keeps it.
  EXPECT_EQ(shop->buyingItem, nullptr);
  EXPECT_EQ(Data().currencyCount, 100);
  EXPECT_FALSE(Data().itemShopListUnlock[1]);
  EXPECT_EQ(Data().cloth, "base");
}

TEST_F(ShopTest, TooFewCoinsWarnsAndOffersMoreCoinsWithoutBuying) {
  // One coin short of sunny's price of 30.
  MakeShop(0, 29);
  OpenShop();
  Tap(&Button("sunny")->GameObject());
  EXPECT_FALSE(Shown(ui->confirmBuy));
  EXPECT_TRUE(Shown(ui->popMoreMoney));
  EXPECT_TRUE(Shown(shop->notEnoughMoney));
  EXPECT_TRUE(shop->notEnoughMoney->GetComponent<bf::Animator>()->IsInState("Warn"));
  EXPECT_EQ(Data().currencyCount, 29);
  EXPECT_FALSE(Data().itemShopListUnlock[1]);
  EXPECT_EQ(Data().cloth, "base");
  EXPECT_EQ(shop->buyingItem->name, "sunny") << "kept as the item last considered";
}

TEST_F(ShopTest, AnOwnedItemIsOnlyPutOn) {
  MakeShop(2, 100);
  // Index 2 is mint. The entry is written after MakeShop, which has extended the list to all four
  // items by then, and before OpenShop, so the button is shown as owned.
  Data().itemShopListUnlock[2] = true;
  OpenShop();
  Tap(&Button("mint")->GameObject());
  EXPECT_FALSE(Shown(ui->confirmBuy));
  EXPECT_FALSE(Shown(ui->popMoreMoney));
  EXPECT_EQ(Data().currencyCount, 100);
  EXPECT_EQ(Data().cloth, "mint");
  EXPECT_TRUE(Button("mint")->pinEquiped->ActiveSelf());
  EXPECT_NE(Look(bm->player.Get())->hat.Get(), nullptr) << "mint brings its hat";
  EXPECT_TRUE(shop->modelShop->hatPreview->GameObject().ActiveSelf()) << "the flat shop figure shows it too";
  // Going back to an item without a hat has to take the hat off both figures, not just change the
  // worn name.
  Tap(&Button("base")->GameObject());
  EXPECT_EQ(Data().cloth, "base");
  EXPECT_EQ(Look(bm->player.Get())->hat.Get(), nullptr);
  EXPECT_FALSE(shop->modelShop->hatPreview->GameObject().ActiveSelf());
}

// Mint costs 45 here, so 50 coins leave 5, 45 leave 0, and 44 are refused and stay 44. Only a
// purchase moves the player on to the next level; an item already owned is put on, but the level
// index stays at 1.
TEST_F(ShopTest, WinScreenOffer) {
  struct Case {
    const char* what;
    bool owned;
    int coins;
    int coinsAfter;
    bool worn;
    bool movedOn;
    bool warned;
  };
  // "mint" unlocks at level 2: winning level 2 (index 1) offers it.
  const Case cases[] = {
      {"enough coins", false, 50, 5, true, true, false},
      {"exact price", false, 45, 0, true, true, false},
      {"too few coins", false, 44, 44, false, false, true},
      {"already owned", true, 0, 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts afresh, otherwise the mint bought in the first row would still be owned in
    // the next.
    FreshStart();
    Data().itemShopListUnlock[2] = c.owned;
    MakeShop(1, c.coins);
    ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
    // Gives the win screen simulated time to bring up its offer before the offer is checked.
    StepSeconds(2.0);
    ASSERT_TRUE(Shown(ui->newItem));
    ASSERT_EQ(shop->buyingItem->name, "mint");

    Tap(El("Canvas/Win/NewItem/Body/BuyItem"));
    EXPECT_FALSE(Shown(ui->confirmBuy)) << "no confirmation on the win screen";
    EXPECT_EQ(Data().currencyCount, c.coinsAfter);
    // Mint is owned afterwards if it was before or if this press bought it, and movedOn is true in
    // just the rows with a purchase.
    EXPECT_EQ(Data().itemShopListUnlock[2], c.owned || c.movedOn);
    EXPECT_EQ(Data().cloth == "mint", c.worn);
    EXPECT_EQ(Data().CommonData.levelIndex, c.movedOn ? 2 : 1);
    EXPECT_EQ(Shown(shop->winNewSkin), !c.movedOn) << "the offer goes once bought";
    EXPECT_EQ(Shown(shop->winNotEnoughMoney), c.warned);
  }
}

TEST_F(ShopTest, OwnershipListIsExtendedToTheItemsButNeverShortened) {
  struct Case {
    std::vector<bool> stored;
    std::vector<bool> after;
  };
  // Entry 0 comes out true in every row, even from an empty list or a stored false, since base
  // belongs to everyone. The other stored entries keep their values and new ones start as false.
  const Case cases[] = {
      {{true, true}, {true, true, false, false}},              // a save from a version with two items
      {{}, {true, false, false, false}},                       // a record with no list at all
      {{false, false, true, false, true, true}, {true, false, true, false, true, true}},  // longer: kept
  };
  for (const Case& c : cases) {
    FreshStart();
    Data().itemShopListUnlock = c.stored;
    MakeShop();
    EXPECT_EQ(Data().itemShopListUnlock, c.after) << c.stored.size() << " stored";
  }
  // Sized again before the ownership test of a press.
  OpenShop();
  // Cuts the list to one entry after the shop was built, so that looking up sunny at index 1 would
  // run past its end unless CheckItem extends it first. With no coins, the offer of more coins
  // shows that sunny was read as not owned.
  Data().itemShopListUnlock = {true};
  Data().currencyCount = 0;
  shop->CheckItem(shop->listItem[1]);
  EXPECT_EQ(Data().itemShopListUnlock.size(), 4u);
  EXPECT_TRUE(Shown(ui->popMoreMoney));
}

TEST_F(ShopTest, TestSwitchUnlocksEverythingForFree) {
  MakeShop(0, 0, true);
  // Four entries and not five: the daily skin has no place in this list.
  EXPECT_EQ(Data().itemShopListUnlock, std::vector<bool>(4, true));
  OpenShop();
  for (auto& b : shop->listItemUI) {
    EXPECT_TRUE(b->button->interactable) << b->itemData->name;
    EXPECT_FALSE(b->unlockText->GameObject().ActiveSelf()) << b->itemData->name;
  }
  Tap(&Button("royal")->GameObject());
  EXPECT_EQ(Data().cloth, "royal");
  EXPECT_EQ(Data().currencyCount, 0);
  EXPECT_FALSE(Shown(ui->confirmBuy));
  EXPECT_FALSE(Shown(ui->popMoreMoney));
  Tap(&DailyButton()->GameObject());
  EXPECT_EQ(Data().cloth, "veriz") << "the daily skin too";
}

TEST_F(ShopTest, DailyPrizes) {
  MakeShop(0, 10);
  ASSERT_NE(shop->dailyRewards.Get(), nullptr);
  shop->dailyRewards->rewards = {{"Coins", 50}, {"Veriz Skin", 1}, {"Gems", 9}};

  // Days count from 1, so this pays rewards[0]: 10 + 50 = 60 coins.
  shop->dailyRewards->ClaimPrize(1);
  StepSeconds(4.0);  // the coin burst lands
  EXPECT_EQ(Data().currencyCount, 60);
  EXPECT_FALSE(Data().CommonData.unlockDailySkin);

  shop->dailyRewards->ClaimPrize(3);  // a unit the shop does not know pays nothing
  StepSeconds(4.0);
  EXPECT_EQ(Data().currencyCount, 60);
  EXPECT_FALSE(Data().CommonData.unlockDailySkin);

  OpenShop();
  EXPECT_FALSE(DailyButton()->button->interactable);
  shop->dailyRewards->ClaimPrize(2);
  EXPECT_TRUE(Data().CommonData.unlockDailySkin);
  EXPECT_EQ(Data().currencyCount, 60);
  // The shop is left and opened again because its button is expected to change on opening, not at
  // the moment of the claim.
  ui->OpenHome();
  OpenShop();
  EXPECT_TRUE(DailyButton()->button->interactable) << "unlocked the next time the shop opens";
  EXPECT_FALSE(DailyButton()->price->ActiveSelf()) << "never priced";
  Tap(&DailyButton()->GameObject());
  EXPECT_EQ(Data().cloth, "veriz") << "owned once unlocked: pressing puts it on";
  EXPECT_EQ(Data().currencyCount, 60);

  // Saved: a new start still has it.
  NewStart();
  EXPECT_TRUE(Data().CommonData.unlockDailySkin);
}

TEST_F(ShopTest, WornItemAndOwnershipSurviveARestart) {
  MakeShop(0, 30);
  OpenShop();
  Tap(&Button("sunny")->GameObject());
  Tap(El("Canvas/Shop/ConfirmBuy/Body/BuyYes"));
  ASSERT_EQ(Data().cloth, "sunny");

  // Stands for closing and starting the game, so the values below have to come from the save.
  NewStart();
  EXPECT_EQ(Data().cloth, "sunny");
  EXPECT_EQ(Data().currencyCount, 0);
  MakeShop(0, 0);
  EXPECT_TRUE(Data().itemShopListUnlock[1]);
  EXPECT_TRUE(Button("sunny")->pinEquiped->ActiveSelf());
  EXPECT_FALSE(Button("base")->pinEquiped->ActiveSelf());
  EXPECT_EQ(shop->modelShop->WornItem(), "sunny") << "the shop figure is dressed at creation";
  EXPECT_EQ(shop->modelShop->bodyImages[0]->color, Hex("#ffd23a"));
  // The flying figure is told to dress before its colour is read, whereas the shop figure above
  // was already dressed when it was made.
  Look(bm->player.Get())->UpdateModel();
  EXPECT_EQ(BodyColour(bm->player.Get()), Hex("#ffd23a"));
}

TEST_F(ShopTest, ButtonWithoutAButtonComponentIsReported) {
  bf::LogCapture log;
  bf::SceneObject* o = world->CreateObject("Bare");
  auto* b = o->AddComponent<ItemShopUI>();
  EXPECT_TRUE(log.Contains("Button Component can't be FOUND  !! "));
  // The missing component is reported once when it is added and once more by SetData. Clearing in
  // between makes the count below cover SetData alone.
  log.Clear();
  b->SetData(Item("sunny", 1, 30));
  EXPECT_EQ(log.Count("Button Component can't be FOUND  !! "), 1);
  b->CheckUnlock();  // no parts at all: nothing to show, nothing to break
}

TEST_F(ShopTest, MissingScreenReferencesLeaveTheShopEmpty) {
  ShopManager* bare = world->CreateObject("Shop")->AddComponent<ShopManager>();
  bare->listItem = {Item("base", 0, 0)};
  EXPECT_FALSE(bare->IsBuilt());
  EXPECT_TRUE(bare->listItemUI.empty());
  bare->CheckAllItem();
  // An unknown name yields an item of the list instead of null, so the result can be dereferenced
  // here.
  EXPECT_EQ(bare->GetItemByName("nobody")->name, "base");
}
