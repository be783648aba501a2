#pragma once
#include <string>

#include "platform/core/Asset.h"

// Ad unit ids per platform, the ad network's key and the delay before the first requests.
class AdvertisementConfig : public bf::Asset {
 public:
  std::string iOSBannerAdUnit;
  std::string AndroidBannerAdUnit;
  std::string iOSInterstitialAdUnit;
  std::string AndroidInterstitialAdUnit;
  std::string iOSRewardedVideoAdUnit;
  std::string AndroidRewardedVideoAdUnit;
  std::string AdSdkKey;
  float InitToRequestDelay = 0.3f;

  // The id for the running platform: Android's, iOS's, or "" elsewhere.
  std::string GetBannerId() const;
  std::string GetInterstitialId() const;
  std::string GetRewardedId() const;
};
