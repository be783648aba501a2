// The small interface components, the credits and the debug panel, on objects of their own.
#include <cmath>

#include "ads/TandrelAdsManager.h"
#include "boot/GlobalGameConfig.h"
#include "boot/TandrelGameloader.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/VerticalLayoutGroup.h"
#include "ui/BlinkText.h"
#include "ui/ButtonOnClick.h"
#include "ui/CreditsUI.h"
#include "ui/DebugCanvas.h"
#include "ui/ShakeAnimation.h"
#include "ui/TextZoomIn.h"
#include "ui/UIDropDown.h"
#include "ui/UiActions.h"
#include "platform/tween/Tweens.h"
#include "ui/UiFixture.h"

namespace {

// Drives small interface components through simulated frames of 1/60 s and checks what they leave
// behind: scales, angles, heights, alpha and text. A test builds its objects, usually inactive so
// that components and fields are in place before activation, then alternates inputs with Step or
// StepSeconds and compares the result. DropDownTest adds a wired drop-down whose parts its tests
// read directly. The last test works on the full interface scene instead of objects of its own.
class WidgetsTest : public uitest::UiTest {
 protected:
  bf::SceneObject* Make(const char* name, bool active = true) {
    bf::SceneObject* o = world->CreateObject(name);
    o->SetActive(active);
    return o;
  }
};

TEST_F(WidgetsTest, ButtonBouncesFromTheScaleOfEachClickAndSettlesAtRest) {
  bf::SceneObject* o = Make("Button", false);
  o->AddComponent<bf::RectTransform>();
  auto* button = o->AddComponent<bf::Button>();
  o->AddComponent<ButtonOnClick>();  // Speed 0.05 s, factor 1.1
  o->SetActive(true);
  button->Press();
  Step(2);  // 1/30 s into the swell
  const float atSecond = o->GetTransform().LocalScale().x;
  // Makes the peak check below meaningful: above 1.01, the expected peak exceeds 1.111, more than
  // the 0.01 tolerance away from the 1.1 that a bounce from rest would reach.
  ASSERT_GT(atSecond, 1.01f);
  button->Press();
  float peak = 0.0f;
  // Twelve frames are 0.2 s, enough for the second bounce to pass its peak and come back to rest.
  for (int i = 0; i < 12; ++i) {
    Step();
    peak = std::max(peak, o->GetTransform().LocalScale().x);
  }
  EXPECT_NEAR(peak, atSecond * 1.1f, 0.01f) << "relative to the scale reached at the second click";
  EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 1.0f) << "never left enlarged";
}

TEST_F(WidgetsTest, ZoomInGrowsFromNothingAndIgnoresEnablingWhileRunning) {
  bf::SceneObject* o = Make("Title", false);
  // A rest scale other than 1 shows that the zoom returns to the object's own scale and not to a
  // fixed one.
  o->GetTransform().SetLocalScale(bf::Vec3(2.0f));
  auto* zoom = o->AddComponent<TextZoomIn>();
  o->SetActive(true);
  Step();
  EXPECT_LT(o->GetTransform().LocalScale().x, 1.0f);
  EXPECT_TRUE(zoom->DoAnimation);
  o->SetActive(false);
  o->SetActive(true);  // ignored: the first zoom runs on
  StepSeconds(0.3);
  // A second start that took the scale of that moment as its target would end below 1, not at 2.
  EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 2.0f);
  EXPECT_FALSE(zoom->DoAnimation);
}

TEST_F(WidgetsTest, FiniteShakeSwingsThenSwitchesItselfOffAndRestartsUpright) {
  bf::SceneObject* o = Make("Notice", false);
  auto* shake = o->AddComponent<ShakeAnimation>();
  shake->Loops = 3;
  o->SetActive(true);
  float widest = 0.0f;
  int swingsPastHalf = 0;
  bool wasOut = false;
  // StartDelay 0.2 + 3 x (0.5 + 0.2) = 2.3 s
  for (int i = 0; i < 150; ++i) {
    Step();
    const float z = o->GetTransform().LocalEulerAngles().z;
    // Angles left of upright read as just under 360, so 350 becomes -10 and then 10; both
    // directions count alike.
    const float a = std::fabs(z > 180.0f ? z - 360.0f : z);
    widest = std::max(widest, a);
    const bool out = a > 8.0f;
    // Counts only the frame on which the angle first passes 8 degrees, so a swing that stays out
    // for several frames counts once.
    if (out && !wasOut) ++swingsPastHalf;
    wasOut = out;
  }
  EXPECT_NEAR(widest, 10.0f, 0.5f);
  EXPECT_EQ(swingsPastHalf, 12) << "four outward swings a shake (the fifth returns to 0), three shakes";
  EXPECT_FALSE(shake->Enabled());
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
  shake->SetEnabled(true);
  // Twenty frames are a third of a second, which outlasts the 0.2 s StartDelay even if it applies
  // again.
  Step(20);
  EXPECT_GT(std::fabs(o->GetTransform().LocalEulerAngles().z), 0.5f) << "enabled again, it shakes again";
}

TEST_F(WidgetsTest, BlinkFadesInAndOutOverASecondEachWay) {
  bf::SceneObject* o = Make("Caption");
  o->AddComponent<bf::RectTransform>();
  auto* label = o->AddComponent<bf::Label>();
  o->AddComponent<BlinkText>();
  Step();
  // The limits of 0.05 and 0.95 leave room for the frame or so by which the samples miss the exact
  // ends of the fade.
  EXPECT_LT(label->color.a, 0.05f);
  StepSeconds(1.0);
  EXPECT_GT(label->color.a, 0.95f);
  StepSeconds(1.0);
  EXPECT_LT(label->color.a, 0.05f);
}

// A drop-down under a canvas: header 150 high, background 440 high 10 below the header's top,
// entries with a top padding of 20.
class DropDownTest : public WidgetsTest {
 protected:
  // Wires a drop-down whose authored state is the argument. The root stays inactive until the
  // references and IsOpen are set, because activation already works out the heights: the tests
  // read them before stepping a frame.
  void Build(bool open) {
    bf::SceneObject* canvas = Make("Canvas");
    canvas->AddComponent<bf::RectTransform>();
    canvas->AddComponent<bf::Canvas>();
    bf::SceneObject* o = Make("More", false);
    o->SetParent(canvas, false);
    // The header's 150, the background's offset of 10 and the entries' padding of 20 make up the
    // closed height; the background's own 440 is the open height.
    o->AddComponent<bf::RectTransform>()->sizeDelta = {440, 150};
    receiver = o->AddComponent<bf::CanvasGroup>();
    bf::SceneObject* bg = Make("Background");
    bg->SetParent(o, false);
    bgRect = bg->AddComponent<bf::RectTransform>();
    bgRect->sizeDelta = {440, 440};
    bgRect->anchoredPosition = {0, -10};
    bgGroup = bg->AddComponent<bf::CanvasGroup>();
    bf::SceneObject* entries = Make("Entries");
    entries->SetParent(o, false);
    auto* entriesRect = entries->AddComponent<bf::RectTransform>();
    entries->AddComponent<bf::VerticalLayoutGroup>()->padding.top = 20;
    auto* entriesGroup = entries->AddComponent<bf::CanvasGroup>();
    // Both icons start active, so a test that finds one hidden knows the drop-down switched it
    // off.
    closedIcon = Make("Closed");
    openIcon = Make("Open");
    drop = o->AddComponent<UIDropDown>();
    drop->DropDownBG.Reset(bgRect);
    drop->DropDownContainer.Reset(entriesRect);
    drop->DropDownCanvas.Reset(entriesGroup);
    drop->DropDownIcon.Reset(closedIcon);
    drop->DropDownSubstituteIcon.Reset(openIcon);
    drop->IsOpen = open;
    o->SetActive(true);
  }
  float Height() const { return bgRect->sizeDelta.y; }

  bf::CanvasGroup* receiver = nullptr;
  bf::RectTransform* bgRect = nullptr;
  bf::CanvasGroup* bgGroup = nullptr;
  bf::SceneObject* closedIcon = nullptr;
  bf::SceneObject* openIcon = nullptr;
  UIDropDown* drop = nullptr;
};

TEST_F(DropDownTest, AuthoredClosedTakesItsClosedHeightAtOnceThenOpensOnRequest) {
  Build(false);
  // 180 in all, available straight after activation.
  EXPECT_FLOAT_EQ(drop->OnCloseHeight, 150 + 20 + 10);
  EXPECT_FLOAT_EQ(drop->OnOpenHeight, 440);
  Step(2);
  EXPECT_FLOAT_EQ(Height(), drop->OnCloseHeight);
  EXPECT_TRUE(closedIcon->ActiveSelf());
  EXPECT_FALSE(openIcon->ActiveSelf());
  StepSeconds(0.6);  // the background fades out over FadeOutTime
  EXPECT_NEAR(bgGroup->alpha, 0.0f, 1e-4f);

  drop->OnClickDropDownIcon();
  EXPECT_FALSE(receiver->blocksRaycasts) << "switched off while it moves";
  EXPECT_TRUE(openIcon->ActiveSelf());
  drop->OnCloseDropDownIcon();  // ignored while moving
  // The two phases run one after the other, 1.5 s together; the extra 0.1 s covers frame rounding.
  StepSeconds(0.5 + 1.0 + 0.1);  // fade in, then grow
  EXPECT_FLOAT_EQ(Height(), 440);
  EXPECT_TRUE(drop->IsOpen);
  EXPECT_TRUE(receiver->blocksRaycasts);

  bf::Input::InjectTap({10, 10});  // a tap anywhere closes it, 0.2 s later
  Step(2);
  // The state flips at once while the height waits for the delay, so IsOpen alone does not tell
  // whether the panel has finished moving.
  EXPECT_FALSE(drop->IsOpen);
  EXPECT_FLOAT_EQ(Height(), 440);
  // With the two frames above this is about 0.28 s after the tap, past the 0.2 s delay and a
  // little way into the shrinking.
  StepSeconds(0.25);
  EXPECT_LT(Height(), 440);
  EXPECT_FALSE(receiver->blocksRaycasts);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(Height(), drop->OnCloseHeight);
}

TEST_F(DropDownTest, AuthoredOpenShowsItsOpenStateAndGrows) {
  Build(true);
  EXPECT_TRUE(openIcon->ActiveSelf());
  EXPECT_FALSE(closedIcon->ActiveSelf());
  // The open height of 440 was taken during Build, so shrinking the background to 180 now gives
  // the growth something to show without changing its target.
  bgRect->sizeDelta.y = drop->OnCloseHeight;
  Step(2);
  StepSeconds(1.1);
  EXPECT_FLOAT_EQ(Height(), 440);
  EXPECT_TRUE(drop->IsOpen);
}

TEST_F(WidgetsTest, CreditsForTheLanguageWithEnglishAsFallback) {
  const std::string english = CreditsUI::LoadCredits("English");
  // Checked first because the fallback cases compare against this text; if it were empty, other
  // empty results would pass as English.
  ASSERT_NE(english.find("Thank you for playing!"), std::string::npos);
  struct Case {
    const char* language;
    const char* line;
  };
  const Case cases[] = {{"French", "Merci d'avoir joué !"}, {"German", "Danke fürs Spielen!"},
                        {"Italian", "Grazie per aver giocato!"}, {"Spanish", "¡Gracias por jugar!"}};
  for (const Case& c : cases) EXPECT_NE(CreditsUI::LoadCredits(c.language).find(c.line), std::string::npos);
  // A name without credits of its own, an empty one and one written as a path all give the English
  // text, even though French credits exist.
  for (const char* none : {"Japanese", "Unknown", "../French", ""}) EXPECT_EQ(CreditsUI::LoadCredits(none), english);
}

TEST_F(WidgetsTest, DebugTextOnlyWhileTheDebugLogIsOn) {
  auto config = std::make_shared<GlobalGameConfig>();
  config->ShowDebugLog = false;
  // The panel reads the same object that the test holds, so changing the flag through config later
  // takes effect on the next frame.
  TandrelGameloader::MainGameConfig = config;
  bf::SceneObject* textObj = Make("DebugText");
  auto* label = textObj->AddComponent<bf::Label>();
  label->text = "authored";
  bf::SceneObject* o = Make("DebugCanvas", false);
  auto* debug = o->AddComponent<DebugCanvas>();
  // The label sits on an object apart from the panel, so hiding it does not stop the panel, which
  // can show it again once the flag is on.
  debug->DebugText.Reset(label);
  o->SetActive(true);
  TandrelAdsManager::NumberOfGamesPlayedSinceLastAd = 3;
  TandrelAdsManager::TimeBetweenAds = 45.0;
  Step(10);
  EXPECT_EQ(label->text, "authored");
  EXPECT_FALSE(textObj->ActiveSelf()) << "hidden";
  config->ShowDebugLog = true;
  Step();
  EXPECT_NE(label->text.find("NumberOfGamesPlayedSinceLastInterstitialAd : 3\n"), std::string::npos) << label->text;
  EXPECT_NE(label->text.find("Time BetweenAds : 45\n"), std::string::npos);
  EXPECT_NE(label->text.find("Last InterstitialTime : "), std::string::npos);
  EXPECT_NE(label->text.find("Time Since LastInterstitial Ad : "), std::string::npos);
  EXPECT_NE(label->text.find("Last AdTime : "), std::string::npos);
  EXPECT_TRUE(textObj->ActiveSelf());
  // The configuration is static and would otherwise carry over into later tests.
  TandrelGameloader::MainGameConfig.reset();
}

}  // namespace

namespace {

TEST_F(WidgetsTest, CreditsFromTheSettingsDropDownRollUpward) {
  MakeScene();
  ui->OpenSetting();
  StepSeconds(0.5);
  auto* credits = ui->setting->GetComponentInChildren<CreditsUI>(true);
  ASSERT_NE(credits, nullptr);
  UiActions::Run("CreditsUI.Open", nullptr);
  StepSeconds(1.0);

  EXPECT_TRUE(credits->IsPanelActive);
  ASSERT_TRUE(credits->CreditsText);
  EXPECT_NE(credits->CreditsText->text.find("Thank you for playing!"), std::string::npos);
  auto* roll = credits->CreditsRollPanel->GetComponent<bf::RectTransform>();
  // Measuring the distance over one second makes the check independent of when the roll began. At
  // 90 units a second a frame moves it 1.5, so the tolerance of 3 allows two frames.
  const float y = roll->anchoredPosition.y;
  StepSeconds(1.0);
  EXPECT_NEAR(roll->anchoredPosition.y - y, 90.0f, 3.0f) << "CreditsRollTime units a second";
  credits->DeactivatePanel();
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(roll->anchoredPosition.y, -960.0f) << "back at its start";
  // The position alone could match by chance; a roll still running would move off again.
  EXPECT_FALSE(bf::Tweens::IsRunning("CreditsRoll"));
}

}  // namespace
