#include "ads/AdsTypes.h"

#include "ads/AdvertisementConfig.h"
#include "ads/TandrelAdsManager.h"
#include "platform/core/TypeRegistry.h"

void RegisterAdsTypes() {
  using A = AdvertisementConfig;
  bf::TypeRegistry::RegisterAsset<A>("AdvertisementConfig")
      .Field("iOSBannerAdUnit", &A::iOSBannerAdUnit)
      .Field("AndroidBannerAdUnit", &A::AndroidBannerAdUnit)
      .Field("iOSInterstitialAdUnit", &A::iOSInterstitialAdUnit)
      .Field("AndroidInterstitialAdUnit", &A::AndroidInterstitialAdUnit)
      .Field("iOSRewardedVideoAdUnit", &A::iOSRewardedVideoAdUnit)
      .Field("AndroidRewardedVideoAdUnit", &A::AndroidRewardedVideoAdUnit)
      .Field("AdSdkKey", &A::AdSdkKey)
      .Field("InitToRequestDelay", &A::InitToRequestDelay);
  using M = TandrelAdsManager;
  bf::TypeRegistry::RegisterComponent<M>("TandrelAdsManager")
      .Field("BannerAdPosition", &M::BannerAdPosition)
      .Field("LoadRewardedOnInit", &M::LoadRewardedOnInit)
      .Field("LoadInterstitialAdOnInit", &M::LoadInterstitialAdOnInit)
      .Field("LoadBannerAdOnInit", &M::LoadBannerAdOnInit)
      .Field("ShowAdflowInEditor", &M::ShowAdflowInEditor);
}
