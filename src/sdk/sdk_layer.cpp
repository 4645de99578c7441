// Anchors the SDK library so that it links before any stand-in exists.
namespace dh {
void SdkLayerAnchor() {}
}  // namespace dh
