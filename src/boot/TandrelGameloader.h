#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "boot/GameConfig.h"
#include "boot/GlobalGameConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

// The first scene's loader: loads the configuration, makes the player data ready, applies the
// settings, starts the ad and analytics services and then loads the main scene once every
// service that registered has reported ready. All of its state is static.
//
// Readiness: a service adds 1 to RequiredNumberOfLoadedComponents when it starts and 1 to
// LoadedComponents once ready (directly, or through AddRequiredComponent / AddLoadedComponent,
// which also keep the service's name for the log). The per-frame check runs only after the boot
// sequence has set IsInitialized. A service still missing after
// MainGameConfig->ServicesReadyTimeoutSeconds of real time (5 without a configuration) no longer
// holds the game back; only a wait for the player's privacy consent (SetWaitingForConsent) has no
// time limit.
class TandrelGameloader : public bf::Component {
 public:
  static std::shared_ptr<GameConfig> CurrentGameConfig;
  static std::shared_ptr<GlobalGameConfig> MainGameConfig;
  static bool IsInitialized;
  static int LoadedComponents;
  static int RequiredNumberOfLoadedComponents;

  static void AddRequiredComponent(const std::string& serviceName);
  static void AddLoadedComponent(const std::string& serviceName);
  // Names of the registered services that have not reported ready.
  static std::vector<std::string> MissingComponents();
  static void SetWaitingForConsent(bool waiting);
  static bool IsWaitingForConsent();
  static bool IsLoadingInited() { return isLoadingInited; }
  static const std::vector<std::shared_ptr<GameConfig>>& AllGameConfigs() { return GameConfigs; }

  static void ResetStatics();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  static void LoadConfigurationLists();
  bf::Co CoLoadConfig();
  static void StartServices();
  static void StartMainScene();

  static std::vector<std::shared_ptr<GameConfig>> GameConfigs;
  static bool isLoadingInited;
  static double initializedAtRealTime;
  static bool waitingForConsent;
  static std::multiset<std::string> missing;
};
