#pragma once
#include <string>

#include "boot/GenericSingleton.h"
#include "platform/core/Ref.h"

class TandrelAudioController;
class UIPanel;

// Scene-bound manager of the main scene: the audio controller, the in-game panel and the
// operation that starts a level from the home screen (bound to the scene's controls).
class GameManager : public GenericSingleton<GameManager> {
 public:
  bf::Ref<TandrelAudioController> audioController;
  bf::Ref<UIPanel> InGameUI;

  static inline std::string uiClickTag = "ui-click";
  static inline std::string btnMainTag = "btn-main";
  static inline std::string gameStartTag = "game-start";
  static inline std::string levelStartTag = "level-start";
  static inline std::string levelwinTag = "level-win";
  static inline std::string levelloseTag = "level-lose";
  static inline std::string waterTag = "Water";
  static inline std::string musicTag = "Music";

  void StartGame();
  void StartGameOverScreen();
};
