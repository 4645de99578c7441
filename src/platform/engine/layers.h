#pragma once
// Layer names (0..31) for physics filtering and ray casts. The content defines
// the names; the engine starts with "Default" at 0.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dh {

class LayerMask {
 public:
  static void Define(int layer, std::string name);
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static const std::string& LayerToName(int layer);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace dh
