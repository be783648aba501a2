/*
 * Boots the game from the scene with build index 0. Awake reads the configuration lists and starts
 * a sequence that waits for one configuration, prepares the player data and settings, marks the
 * boot as done and starts the services. Update then polls the static counters that the services
 * raise, and requests the main scene once. A service has to register while it is being started,
 * because the next Update may already find the counters equal.
 */
#include "boot/TandrelGameloader.h"

#include <sstream>

#include "ads/TandrelAdsManager.h"
#include "analytics/TandrelAnalyticsManager.h"
#include "notifications/NotificationScheduler.h"
#include "boot/GameStatics.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

std::shared_ptr<GameConfig> TandrelGameloader::CurrentGameConfig;
std::shared_ptr<GlobalGameConfig> TandrelGameloader::MainGameConfig;
bool TandrelGameloader::IsInitialized = false;
int TandrelGameloader::LoadedComponents = 0;
int TandrelGameloader::RequiredNumberOfLoadedComponents = 0;
std::vector<std::shared_ptr<GameConfig>> TandrelGameloader::GameConfigs;
bool TandrelGameloader::isLoadingInited = false;
double TandrelGameloader::initializedAtRealTime = 0.0;
bool TandrelGameloader::waitingForConsent = false;
std::multiset<std::string> TandrelGameloader::missing;

namespace {
constexpr double kDefaultServicesTimeout = 5.0;
}

// Each static member of the class is put back here; a new one has to be added, or its value
// carries over into the next game run in the same process.
void TandrelGameloader::ResetStatics() {
  CurrentGameConfig.reset();
  MainGameConfig.reset();
  IsInitialized = false;
  LoadedComponents = 0;
  RequiredNumberOfLoadedComponents = 0;
  GameConfigs.clear();
  isLoadingInited = false;
  initializedAtRealTime = 0.0;
  waitingForConsent = false;
  missing.clear();
}

void TandrelGameloader::AddRequiredComponent(const std::string& serviceName) {
  // A service may register before any loader has awakened, so the reset is registered here as
  // well.
  GameStatics::Register(&TandrelGameloader::ResetStatics);
  RequiredNumberOfLoadedComponents++;
  missing.insert(serviceName);
}

void TandrelGameloader::AddLoadedComponent(const std::string& serviceName) {
  LoadedComponents++;
  // Erasing by iterator removes a single entry. Erasing by key would drop every service registered
  // under the same name.
  if (auto it = missing.find(serviceName); it != missing.end()) missing.erase(it);
}

std::vector<std::string> TandrelGameloader::MissingComponents() { return {missing.begin(), missing.end()}; }
void TandrelGameloader::SetWaitingForConsent(bool waiting) { waitingForConsent = waiting; }
bool TandrelGameloader::IsWaitingForConsent() { return waitingForConsent; }

void TandrelGameloader::Awake() {
  GameStatics::Register(&TandrelGameloader::ResetStatics);
  // A loader that awakens after the boot must not load the configuration and start the services a
  // second time.
  if (IsInitialized) return;
  LoadConfigurationLists();
  StartSequence(CoLoadConfig());
}

void TandrelGameloader::OnEnable() {
  if (IsInitialized && bf::World::Current().ActiveScene().BuildIndex() != 0) bf::World::Current().Destroy(Owner());
}

void TandrelGameloader::LoadConfigurationLists() {
  GameConfigs = bf::Resources::LoadAll<GameConfig>("GameConfigs");
  auto globals = bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig");
  MainGameConfig = globals.empty() ? nullptr : globals.front();
}

bf::Co TandrelGameloader::CoLoadConfig() {
  auto request = bf::Resources::LoadAsync("GameConfigs/High");
  while (!request->isDone) {
    bf::Log::Info("Load config");
    co_await bf::NextFrame{};
  }
  // The cast gives null for a missing asset as well as for one of another type; the boot goes on
  // without it.
  CurrentGameConfig = std::dynamic_pointer_cast<GameConfig>(request->asset);
  if (!CurrentGameConfig) bf::Log::Warning("GameConfigs/High is missing or is not a GameConfig: " + request->error);
  PlayerDataManager::Initialize();
  if (MainGameConfig) MainGameConfig->Initialize();
  if (CurrentGameConfig) CurrentGameConfig->Initialize();
  // The sequence does not suspend between here and its end, so Update cannot see this flag before
  // StartServices has run.
  IsInitialized = true;
  initializedAtRealTime = bf::Time::RealTime();
  StartServices();
}

void TandrelGameloader::StartServices() {
  // Without a quality configuration there is no withAds switch; the game then runs without ads.
  if (CurrentGameConfig && CurrentGameConfig->withAds) {
    bf::Log::Info("////*****////*****////*****////***** With ADS ////*****////*****////*****////*****");
    TandrelAdsManager* ads = TandrelAdsManager::Instance();
    ads->LoadBannerAdOnInit = true;
    ads->LoadInterstitialAdOnInit = true;
    ads->LoadRewardedOnInit = true;
    ads->Initialize();
  }
  bf::Log::Info("////*****////*****////*****////***** InitializeComponents ////*****////*****////*****////*****");
  TandrelAnalyticsManager::Instance()->Initialize();
  NotificationScheduler::Instance();  // schedules the reminders when the player leaves
}

void TandrelGameloader::Update() {
  if (!IsInitialized || isLoadingInited) return;
  if (bf::World::Current().ActiveScene().BuildIndex() != 0) return;
  // The test is for equality, so each registration needs exactly one report. With no registrations
  // 0 equals 0 and the main scene loads at once.
  if (LoadedComponents == RequiredNumberOfLoadedComponents) {
    StartMainScene();
    return;
  }
  // Waiting for consent does not stop the clock: with a 5 second limit and consent settled after
  // 12 seconds, the next Update goes straight past the time check.
  if (waitingForConsent) return;
  const double timeout = MainGameConfig ? MainGameConfig->ServicesReadyTimeoutSeconds : kDefaultServicesTimeout;
  if (bf::Time::RealTime() - initializedAtRealTime < timeout) return;
  std::ostringstream names;
  bool first = true;
  for (auto& n : missing) {
    names << (first ? "" : ", ") << n;
    first = false;
  }
  // Services that raise the counters directly leave no name in the set, hence the "(unnamed)"
  // case.
  bf::Log::Warning("Services not ready after " + std::to_string(static_cast<int>(timeout)) +
                   " s, starting the game without them: " + (first ? std::string("(unnamed)") : names.str()));
  StartMainScene();
}

void TandrelGameloader::StartMainScene() {
  // Scene 0 stays active while the load runs, so without this flag Update would request the scene
  // again every frame.
  isLoadingInited = true;
  const int index = MainGameConfig ? MainGameConfig->MainSceneIndex : 1;
  bf::World::Current().LoadSceneAsync(index);
}
