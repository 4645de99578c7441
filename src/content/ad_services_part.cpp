/*
 * Registers two game scene parts whose builders first look for a live component, one through a
 * static pointer, the other by searching for its type, and create it only when none is found.
 */
#include "content/ad_services_part.h"

#include "content/game_scene.h"
#include "monetisation/ads.h"
#include "monetisation/ga_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace dh::content {

void BuildAdPacing() {
  if (Ads::instance) return;
  GameObject::Create(Ads::kObjectName)->AddComponent<Ads>();
}

void BuildAnalytics() {
  if (FindObjectOfType<GAManager>()) return;
  GameObject::Create("GAManager")->AddComponent<GAManager>();
}

void AddAdServiceParts() {
  AddGameScenePart("Analytics", BuildAnalytics);
  AddGameScenePart("AdPacing", BuildAdPacing);
}

}  // namespace dh::content
