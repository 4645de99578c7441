#pragma once
// The publisher services that live for the whole process beside the channel
// bridge: the interstitial pacing on "AdsSettings" and the analytics start-up
// component. The start-up scene makes them first; the game scene makes them
// only when it is opened on its own.

namespace dh::content {

void AddAdServiceParts();

// Each makes its object unless the process has one already.
void BuildAdPacing();
void BuildAnalytics();

}  // namespace dh::content
