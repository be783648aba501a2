/*
 * Picks the ad unit id for the running platform through one shared helper.
 */
#include "ads/AdvertisementConfig.h"

#include "platform/io/Application.h"

namespace {
const std::string& ForPlatform(const std::string& android, const std::string& ios) {
  // Static because the function returns a reference, which would dangle if it named a local
  // string. The getters copy the result.
  static const std::string none;
  switch (bf::Application::Platform()) {
    case bf::EmulatedPlatform::Android: return android;
    case bf::EmulatedPlatform::IPhone: return ios;
    default: return none;
  }
}
}  // namespace

std::string AdvertisementConfig::GetBannerId() const { return ForPlatform(AndroidBannerAdUnit, iOSBannerAdUnit); }
std::string AdvertisementConfig::GetInterstitialId() const {
  return ForPlatform(AndroidInterstitialAdUnit, iOSInterstitialAdUnit);
}
std::string AdvertisementConfig::GetRewardedId() const {
  return ForPlatform(AndroidRewardedVideoAdUnit, iOSRewardedVideoAdUnit);
}
