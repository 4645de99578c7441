#pragma once
// The skins' drill-head models, built from the renderer's shapes: one
// template per head ("Head_Cutter", "Head_Saw", ...) and its bonus-level form
// ("Head_Cutter_Bonus": the same head in a golden ring). The item table names
// them; each spins about its own z axis (towards the camera) at its
// animator's "speed", which the drill head sets from the drill power.

#include <string>
#include <vector>

namespace dh::content {

// Registers every head template; before the item table is read.
void RegisterSkinHeads();
// The names of the normal heads, in the order they were registered.
const std::vector<std::string>& SkinHeadNames();
// The bonus form's template name of a head.
std::string BonusHeadName(const std::string& head);

}  // namespace dh::content
