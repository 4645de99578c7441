/*
 * Works out a particle effect from its settings, a seed and the time since Play, with no list of
 * particles kept between frames. Play sets the start time and the seed, Stop notes when emission
 * ended, and LiveParticles rebuilds the particles alive at this moment. A particle's index fixes
 * its direction and, in the steady stream, its time of birth.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/rendering.h"
#include "platform/engine/time.h"

namespace dh {
namespace {

// A well-mixed 32-bit hash (lowbias32): the same particle always gets the
// same direction, so emission needs no stored state.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// The top 24 bits over 2^24 give an exact float from 0 up to but not including 1. Tripling the
// index leaves room for the salts: index 5 uses 15 and 16, index 6 uses 18 and 19.
float Unit(uint32_t seed, uint32_t index, uint32_t salt) {
  return static_cast<float>(Hash(seed ^ Hash(index * 3u + salt)) >> 8) / 16777216.0f;
}

uint32_t g_nextSeed = 1;
// Far above the stream's indices, which count from 0, so a burst particle doesn't copy a stream
// particle's direction.
constexpr uint32_t kBurstBase = 0x80000000u;  // burst particles' indices

}  // namespace

void ParticleSystem::OnEnable() {
  if (_settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

// Playing again restarts the clock and draws a new seed, so particles of the previous run vanish.
void ParticleSystem::Play() {
  _playStart = Time::GameTime();
  _stopAt = -1.0;
  _playing = true;
  _seed = Hash(g_nextSeed++);
}

void ParticleSystem::Stop(bool clear) {
  if (!_playing) return;
  // Must come before _playing is cleared, as PlayTime is 0 from then on. A second Stop keeps the
  // first time.
  if (_stopAt < 0.0) _stopAt = PlayTime();
  if (clear) _playing = false;
}

float ParticleSystem::PlayTime() const {
  return _playing ? static_cast<float>(Time::GameTime() - _playStart) : 0.0f;
}

float ParticleSystem::EmissionEnd() const {
  float end = _settings.loop ? INFINITY : std::max(0.0f, _settings.duration);
  if (_stopAt >= 0.0) end = std::min(end, static_cast<float>(_stopAt));
  return end;
}

bool ParticleSystem::IsEmitting() const { return _playing && PlayTime() < EmissionEnd(); }

bool ParticleSystem::IsPlaying() const {
  // One lifetime longer than emission, so that the last particles can fade out.
  return _playing && PlayTime() < EmissionEnd() + std::max(0.0f, _settings.startLifetime);
}

void ParticleSystem::LiveParticles(std::vector<Particle>& out) const {
  out.clear();
  if (!IsPlaying()) return;
  const Settings& s = _settings;
  const float now = PlayTime();
  const float lifetime = std::max(1e-4f, s.startLifetime);
  const float spread = glm::radians(std::clamp(s.spreadAngle, 0.0f, 180.0f));

  auto emit = [&](uint32_t index, float emittedAt) {
    const float age = now - emittedAt;
    // A direction in the cone around +y, uniform over the cap's area.
    const float cosAngle = 1.0f - Unit(_seed, index, 0) * (1.0f - std::cos(spread));
    const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
    const float turn = Unit(_seed, index, 1) * glm::two_pi<float>();
    const glm::vec3 direction(sinAngle * std::cos(turn), cosAngle, sinAngle * std::sin(turn));
    const float t = age / lifetime;
    out.push_back(Particle{
        .position =
            direction * s.startSpeed * age + glm::vec3(0.0f, -0.5f * s.gravity * age * age, 0.0f),
        .color = glm::mix(s.startColor, s.endColor, t),
        .size = s.startSize,
        .age = age,
    });
  };

  if (now < lifetime)
    for (int i = 0; i < s.burstCount; ++i) emit(kBurstBase + static_cast<uint32_t>(i), 0.0f);
  if (s.emissionRate > 0.0f) {
    // The small step back leaves out a particle born right at the end: 10 per second for 1 second
    // gives k = 0 to 9.
    const float last = std::min(now, EmissionEnd() - 1e-6f);
    // Skips the dead ones, so the work doesn't grow with play time. At 10 per second, lifetime 2
    // and time 5, k starts at 30.
    const double first =
        std::max(0.0, std::ceil(static_cast<double>(now - lifetime) * s.emissionRate));
    for (double k = first; k / s.emissionRate <= last; k += 1.0)
      emit(static_cast<uint32_t>(k), static_cast<float>(k / s.emissionRate));
  }
  // Too many: the oldest go first.
  if (static_cast<int>(out.size()) > s.maxParticles) {
    std::sort(out.begin(), out.end(),
              [](const Particle& a, const Particle& b) { return a.age > b.age; });
    // A limit of zero or less removes them all.
    out.erase(out.begin(), out.end() - std::max(0, s.maxParticles));
  }
}

}  // namespace dh
