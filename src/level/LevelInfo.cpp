/*
 * Switches a climbing level to the High height mode when enabled.
 */
#include "level/LevelInfo.h"

#include "level/LevelManager.h"

void LevelInfo::OnEnable() {
  if (verticalLevel) LevelManager::Instance()->heightType = HEIGHTTYPE::High;
}
