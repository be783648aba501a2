/*
 * Describes the ads module's types to the type registry so that scene and asset files can fill
 * them in. A codec reads and writes the pacing rule as one nested object, which the manager's
 * AdDisplayConditions field uses.
 */
#include "ads/AdsTypes.h"

#include "ads/AdvertisementConfig.h"
#include "ads/TandrelAdsManager.h"
#include "platform/core/TypeRegistry.h"

// The pacing rule as scene data: {"MinNumberOfGames": 2, "MinTimeBeforeAd": 20}, both optional.
template <>
struct bf::FieldCodec<AdDisplayCondition> {
  // Keys that are absent leave v as it was: {"MinTimeBeforeAd": 30} on a default rule keeps
  // MinNumberOfGames at 2.
  static void Read(const Json& j, AdDisplayCondition& v, LoadContext& c) {
    if (!j.is_object()) c.Fail("expected an object with MinNumberOfGames and MinTimeBeforeAd");
    for (auto& [key, value] : j.items()) {
      if (key == "MinNumberOfGames")
        FieldCodec<int>::Read(value, v.MinNumberOfGames, c);
      else if (key == "MinTimeBeforeAd")
        FieldCodec<float>::Read(value, v.MinTimeBeforeAd, c);
      else
        c.Fail("unknown pacing field \"" + key + "\"");
    }
  }
  static Json Write(const AdDisplayCondition& v) {
    return {{"MinNumberOfGames", v.MinNumberOfGames}, {"MinTimeBeforeAd", v.MinTimeBeforeAd}};
  }
};

void RegisterAdsTypes() {
  using A = AdvertisementConfig;
  // The quoted names are the keys used in files, so changing one breaks files that still use the
  // old key.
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
  // The ad unit ids are not registered here; SetAdUnitsFromPlatformAndDevice takes them from the
  // AdvertisementConfig.
  bf::TypeRegistry::RegisterComponent<M>("TandrelAdsManager")
      .Field("BannerAdPosition", &M::BannerAdPosition)
      .Field("LoadRewardedOnInit", &M::LoadRewardedOnInit)
      .Field("LoadInterstitialAdOnInit", &M::LoadInterstitialAdOnInit)
      .Field("LoadBannerAdOnInit", &M::LoadBannerAdOnInit)
      .Field("ShowAdflowInEditor", &M::ShowAdflowInEditor)
      .Field("AdDisplayConditions", &M::AdDisplayConditions);
}
