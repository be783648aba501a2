/*
 * Shows the distance bonus in two ways: on fixed tiles that each carry an amount, and on a live
 * label that follows the current distance. countDynamically decides which half works: SetCount
 * fills a tile when it is called, while Start and Update serve the live label. Both divide a
 * distance by 40 to get the multiplier.
 */
#include "level/MetterCount.h"

#include <cmath>

#include "flight/BallonManager.h"
#include "level/LevelManager.h"
#include "localization/LocalizedText.h"
#include "persistence/Utilities.h"
#include "platform/canvas/Label.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/tween/Tweens.h"

namespace {
bf::TextLabel3D* LabelOf(bf::SceneObject* o) { return o ? o->GetComponent<bf::TextLabel3D>() : nullptr; }

int RoundEven(float v) { return static_cast<int>(Utilities::RoundTo(v, 0)); }
}  // namespace

void MetterCount::SetCount() {
  if (countDynamically) return;
  textTile.Reset(LabelOf(GameObject().GetChild(0)));
  textBackShadow.Reset(LabelOf(GameObject().GetChild(1)));
  LevelManager* lm = LevelManager::Instance();
  float d = lm->GetThisDistanceInChallenge(GetTransform().Position());
  // A distance of 100 gives 100 / 40 = 2.5, so with 12 coins collected the tile is worth 30.
  bonus = RoundEven(d / 40.0f * static_cast<float>(lm->coinCollected));
  std::string s = std::to_string(bonus) + " <sprite index=0> ";
  if (textTile) textTile->SetText(s);
  if (textBackShadow) textBackShadow->SetText(s);
}

void MetterCount::HighLightTile() {
  bf::Log::Info(" HighLightTile " + GameObject().Name());
  bf::SceneObject* floor = GameObject().GetChild(2);
  auto* mr = floor ? floor->GetComponent<bf::MeshRenderer>() : nullptr;
  if (!mr) return;
  bf::Material& m = mr->GetMaterial();
  // m refers to the renderer's own material, so the lambdas stay usable after this method returns.
  // The second yoyo loop brings the floor back to its starting colour.
  bf::Tweens::To<bf::Color>(mr, [&m] { return m.color; }, [&m](const bf::Color& c) { m.color = c; },
                            bf::Color(1, 1, 1, 1), 0.5f)
      .SetLoops(2, bf::LoopType::Yoyo);
}

void MetterCount::Start() {
  if (countDynamically) text.Reset(GameObject().GetComponent<bf::Label>());
}

void MetterCount::Update() {
  if (!countDynamically || !text) return;
  if (BallonManager::IsDestroyed() || !BallonManager::Instance()->player || LevelManager::IsDestroyed()) return;
  int x = RoundEven(LevelManager::Instance()->GetDistanceInChallenge() / 40.0f);
  text->SetText(LocalizedText::GetLocalizedText("X {0} bonus", std::to_string(x)));
}
