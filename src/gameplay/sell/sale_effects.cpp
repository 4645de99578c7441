#include "gameplay/sell/sale_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/common.hpp>

#include "gameplay/sell/sell.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "platform/engine/text.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// Where sales show, in interface pixels: clear of the screen's edges and of
// the banners' strips at the top and the bottom.
constexpr glm::vec2 kShownMin{80.0f, 200.0f};
constexpr glm::vec2 kShownMax{650.0f, 1080.0f};

}  // namespace

std::string SaleEffects::AmountText(float amount) {
  char text[32];
  std::snprintf(text, sizeof text, "+%.2f", static_cast<double>(amount));
  std::string shown(text);
  // Trailing zeros and a bare point go: "+3.00" reads "+3", "+12.50" "+12.5".
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

float SaleEffects::PunchScale(float age) {
  if (age < 0.0f || age >= kPunchSeconds) return 1.0f;
  // Up at once, then back over the punch's time.
  return 1.0f + (kPunchScale - 1.0f) * (1.0f - age / kPunchSeconds);
}

int SaleEffects::LabelsShown() const {
  return static_cast<int>(std::count_if(_labelFlights.begin(), _labelFlights.end(),
                                        [](const Flight& f) { return f.age >= 0.0f; }));
}

int SaleEffects::CoinsFlying() const {
  return static_cast<int>(std::count_if(_coinFlights.begin(), _coinFlights.end(),
                                        [](const Flight& f) { return f.age >= 0.0f; }));
}

void SaleEffects::Update() {
  const Sell* point = sell.Get();
  if (point) {
    // The run's earnings grow with each sale and fall back to 0 when it closes.
    const float earned = point->deltaMoney;
    if (earned > _shownEarnings + 1e-4f) ShowSale(earned - _shownEarnings);
    _shownEarnings = earned;
  }
  const float dt = Time::DeltaTime();
  AnimateLabels(dt);
  AnimateCoins(dt);
  AnimatePunch(dt);
}

void SaleEffects::ShowSale(float amount) {
  StartLabel(amount);
  StartCoin();
}

void SaleEffects::StartLabel(float amount) {
  if (labels.empty()) return;
  _labelFlights.resize(labels.size());
  const size_t slot = _nextLabel++ % labels.size();
  Text* label = labels[slot].Get();
  if (!label) return;
  // Side by side in turn, so the labels of quick sales do not cover each other.
  const float across = (static_cast<float>(slot % 3) - 1.0f) * 50.0f;
  const glm::vec2 from = SellPointOnInterface() + glm::vec2(across + 80.0f, 30.0f);
  _labelFlights[slot] = {0.0f, glm::clamp(from, kShownMin, kShownMax)};
  label->SetText(AmountText(amount));
  label->GetGameObject()->SetActive(true);
}

// A sale while every coin is still on its way starts none: restarting one in
// flight meant that under a stream of sales (a sale most frames in a boosted
// dig) no coin ever reached the counter and it never punched.
void SaleEffects::StartCoin() {
  if (coins.empty()) return;
  _coinFlights.resize(coins.size());
  size_t slot = _nextCoin;
  for (size_t tried = 0; _coinFlights[slot % coins.size()].age >= 0.0f; ++slot)
    if (++tried == coins.size()) return;
  slot %= coins.size();
  _nextCoin = slot + 1;
  RectTransform* coin = coins[slot].Get();
  if (!coin) return;
  const glm::vec2 from = SellPointOnInterface();
  _coinFlights[slot] = {0.0f, from};
  coin->SetAnchoredPosition(from);
  coin->GetGameObject()->SetActive(true);
}

void SaleEffects::AnimateLabels(float dt) {
  for (size_t i = 0; i < _labelFlights.size() && i < labels.size(); ++i) {
    Flight& flight = _labelFlights[i];
    if (flight.age < 0.0f) continue;
    flight.age += dt;
    Text* label = labels[i].Get();
    if (!label) continue;
    if (flight.age >= kLabelSeconds) {
      flight.age = -1.0f;
      label->GetGameObject()->SetActive(false);
      continue;
    }
    const float t = flight.age / kLabelSeconds;
    if (auto* rect = label->GetGameObject()->GetComponent<RectTransform>())
      rect->SetAnchoredPosition(flight.from + glm::vec2(0.0f, kLabelRise * EaseOut(t)));
    glm::vec4 colour = label->Color();
    colour.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
    label->SetColor(colour);
  }
}

void SaleEffects::AnimateCoins(float dt) {
  const glm::vec2 to = CounterCentre();
  for (size_t i = 0; i < _coinFlights.size() && i < coins.size(); ++i) {
    Flight& flight = _coinFlights[i];
    if (flight.age < 0.0f) continue;
    flight.age += dt;
    RectTransform* coin = coins[i].Get();
    if (!coin) continue;
    if (flight.age >= kFlightSeconds) {
      flight.age = -1.0f;
      coin->GetGameObject()->SetActive(false);
      _punchAge = 0.0f;
      continue;
    }
    // Along a curve that bows up and to the right of the straight line.
    const float t = flight.age / kFlightSeconds;
    const glm::vec2 from = flight.from;
    const glm::vec2 bow = glm::vec2(120.0f, 60.0f) * (4.0f * t * (1.0f - t));
    coin->SetAnchoredPosition(from + (to - from) * EaseOut(t) + bow);
    coin->GetTransform()->SetLocalScale(glm::vec3(1.0f - 0.35f * t));
  }
}

void SaleEffects::AnimatePunch(float dt) {
  if (_punchAge < 0.0f) return;
  _punchAge += dt;
  if (RectTransform* pill = counter.Get())
    pill->GetTransform()->SetLocalScale(
        glm::vec3(PunchScale(_punchAge), PunchScale(_punchAge), 1.0f));
  if (_punchAge >= kPunchSeconds) _punchAge = -1.0f;
}

glm::vec2 SaleEffects::CounterCentre() const {
  const RectTransform* pill = counter.Get();
  return pill ? Ui::ScreenToReference(pill->ScreenRect().Center()) : glm::vec2(360.0f, 1280.0f);
}

glm::vec2 SaleEffects::SellPointOnInterface() const {
  const Camera* camera = Camera::Main();
  const Sell* point = sell.Get();
  if (!camera || !point) return kShownMin;
  const glm::vec3 at = camera->WorldToScreenPoint(point->GetTransform()->Position());
  return glm::clamp(Ui::ScreenToReference(glm::vec2(at)), kShownMin, kShownMax);
}

}  // namespace dh
