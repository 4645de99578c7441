// Anchors the game library so that it links before any game file exists.
namespace dh {
void GameLayerAnchor() {}
}  // namespace dh
