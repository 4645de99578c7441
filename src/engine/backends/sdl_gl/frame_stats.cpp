/*
 * Keeps the latest frame times in a ring that overwrites its oldest entry once full; the average
 * and maximum read it through At.
 */
#include "frame_stats.h"

#include <algorithm>

namespace dh::sdl_gl {

void FrameStats::Add(double seconds) {
  _seconds[_next] = seconds;
  _next = (_next + 1) % kFrames;
  _count = std::min(_count + 1, kFrames);
}

double FrameStats::Average() const {
  if (_count == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < _count; ++i) sum += At(i);
  return sum / static_cast<double>(_count);
}

double FrameStats::Worst() const {
  double worst = 0.0;
  for (size_t i = 0; i < _count; ++i) worst = std::max(worst, At(i));
  return worst;
}

double FrameStats::At(size_t age) const {
  if (age >= _count) return 0.0;
  // Adding kFrames first keeps the unsigned sum from wrapping: _next 0, age 0 reads slot 119.
  return _seconds[(_next + kFrames - 1 - age) % kFrames];
}

}  // namespace dh::sdl_gl
