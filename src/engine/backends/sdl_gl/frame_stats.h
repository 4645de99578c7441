#pragma once
// Frame times of the last two seconds, for the F3 overlay and benchmarks.

#include <array>
#include <cstddef>

namespace dh::sdl_gl {

class FrameStats {
 public:
  static constexpr size_t kFrames = 120;
  void Add(double seconds);
  double Average() const;
  double Worst() const;
  double At(size_t age) const;  // 0: the latest frame
  size_t Count() const { return _count; }

 private:
  std::array<double, kFrames> _seconds{};
  size_t _next = 0, _count = 0;
};

}  // namespace dh::sdl_gl
