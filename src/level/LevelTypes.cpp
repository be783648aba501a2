/*
 * Binds string keys to member pointers so that scene files can create the level components and
 * fill their fields. It runs no level logic: the registry keeps the bindings, and the values they
 * load are what the components later find in Start, OnEnable and SetCount. The strings are the
 * link to the scene data, so renaming a C++ member is harmless as long as its string stays the
 * same.
 */
#include "level/LevelTypes.h"

#include "level/CoinExplosion.h"
#include "level/LevelInfo.h"
#include "level/LevelManager.h"
#include "level/LevelRivals.h"
#include "level/MetterCount.h"
#include "level/tutorialSpeed.h"
#include "platform/core/TypeRegistry.h"

// LevelManager declares this function a friend because countUntilHardLevel, bound below, is
// private.
void RegisterLevelTypes() {
  using bf::TypeRegistry;
  using L = LevelManager;
  // The four LevelPool fields (tutoPool, levelPool, hardPool, levelTest) are read by LevelPool's
  // own codec, which drops levels that fail to load and so shifts the later ones down. itemPool
  // and endList are plain template vectors and do not use that codec. References to built objects,
  // such as currentLevel and endObject, have no key here, and neither has levelWinnings.
  TypeRegistry::RegisterComponent<LevelManager>("LevelManager")
      .Field("levelContain", &L::levelContain)
      .Field("tutoPool", &L::tutoPool)
      .Field("levelPool", &L::levelPool)
      .Field("hardPool", &L::hardPool)
      .Field("countUntilHardLevel", &L::countUntilHardLevel)
      .Field("startPosItem", &L::startPosItem)
      .Field("itemPool", &L::itemPool)
      .Field("endList", &L::endList)
      .Field("endObjectTarget", &L::endObjectTarget)
      .Field("endPosItem", &L::endPosItem)
      .Field("activeFakePlayer", &L::activeFakePlayer)
      .Field("useTest", &L::useTest)
      .Field("levelTest", &L::levelTest)
      .Field("clampMinHeight", &L::clampMinHeight)
      .Field("clampMaxHeight", &L::clampMaxHeight)
      .Field("cheatObj", &L::cheatObj)
      .Field("tutoObj", &L::tutoObj)
      .Field("timeBeforeStep2", &L::timeBeforeStep2)
      .Field("endDistanceCount", &L::endDistanceCount)
      .Field("distanceChallengeDuration", &L::distanceChallengeDuration)
      .Field("indexItem", &L::indexItem)
      .Field("endtype", &L::endtype)
      .Field("heightType", &L::heightType)
      .Field("haveControl", &L::haveControl)
      .Field("coinCollected", &L::coinCollected)
      .Field("usedRevive", &L::usedRevive)
      .Field("isInChallenge", &L::isInChallenge)
      .Field("isInTuto", &L::isInTuto)
      .Field("tutoIndex", &L::tutoIndex)
      .Field("cheatCount", &L::cheatCount);

  TypeRegistry::RegisterComponent<LevelInfo>("LevelInfo")
      .Field("verticalLevel", &LevelInfo::verticalLevel)
      .Field("endTarget", &LevelInfo::endTarget);

  // It has no fields: the presence of the component inside a level is the whole setting.
  TypeRegistry::RegisterComponent<LevelRivals>("LevelRivals");

  // animSpeed and the five references are read once, in Start, so a value changed after that does
  // not reach the animators.
  TypeRegistry::RegisterComponent<tutorialSpeed>("tutorialSpeed")
      .Field("animSpeed", &tutorialSpeed::animSpeed)
      .Field("player", &tutorialSpeed::player)
      .Field("balloon", &tutorialSpeed::balloon)
      .Field("balloonExpl", &tutorialSpeed::balloonExpl)
      .Field("Cloud", &tutorialSpeed::Cloud)
      .Field("hand", &tutorialSpeed::hand);

  TypeRegistry::RegisterComponent<CoinExplosion>("CoinExplosion")
      .Field("templateObject", &CoinExplosion::templateObject)
      .Field("targetUI", &CoinExplosion::targetUI)
      .Field("targetUIcanvas", &CoinExplosion::targetUIcanvas)
      .Field("amount", &CoinExplosion::amount)
      .Field("sphereRange", &CoinExplosion::sphereRange)
      .Field("delayRange", &CoinExplosion::delayRange)
      .Field("timeToExpand", &CoinExplosion::timeToExpand)
      .Field("timeToTarget", &CoinExplosion::timeToTarget);

  // countDynamically selects the tile or the live label. For a tile, a bonus from scene data lasts
  // only until SetCount overwrites it. The label references have no keys because the component
  // looks them up itself.
  TypeRegistry::RegisterComponent<MetterCount>("MetterCount")
      .Field("countDynamically", &MetterCount::countDynamically)
      .Field("bonus", &MetterCount::bonus);
}
