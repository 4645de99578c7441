/*
 * Holds the setters of materials and renderers, and scrolls textures over time. A material's
 * setters raise its version, by which a change can be noticed. A renderer may share a material
 * until someone asks for it through Material(), which swaps in a private copy first.
 */
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "platform/engine/texture_scroller.h"
#include "platform/engine/time.h"

namespace dh {

// --- Material ---

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->_name = _name + " (Instance)";
  copy->_version = 0;
  return copy;
}

void Material::SetColor(const glm::vec4& rgba) {
  _color = rgba;
  ++_version;
}
void Material::SetTexture(std::string relativePath) {
  _texture = std::move(relativePath);
  // The old picture must go, or it would contradict the new path.
  _textureImage = nullptr;
  ++_version;
}
void Material::SetTexture(ImageAssetPtr picture) {
  // The name is read before the pointer is moved; null clears both.
  _texture = picture ? picture->Name() : std::string();
  _textureImage = std::move(picture);
  ++_version;
}
void Material::SetTextureOffset(const glm::vec2& offset) {
  _textureOffset = offset;
  ++_version;
}
void Material::SetTextureScale(const glm::vec2& scale) {
  _textureScale = scale;
  ++_version;
}
void Material::SetUnlit(bool unlit) {
  _unlit = unlit;
  ++_version;
}

// --- Renderer ---

void Renderer::SetSharedMaterial(MaterialPtr material) {
  _material = std::move(material);
  _ownsMaterial = false;
}

// Calling this is enough to end the sharing, even if nothing is changed afterwards. Without any
// material, a default one is created.
const MaterialPtr& Renderer::Material() {
  if (!_ownsMaterial) {
    _material = _material ? _material->Clone() : dh::Material::Create("Default (Instance)");
    _ownsMaterial = true;
  }
  return _material;
}

void Renderer::SetMaterial(MaterialPtr material) {
  _material = std::move(material);
  // A material given here is used as it is, without a clone; null leaves the next Material() call
  // to create one.
  _ownsMaterial = _material != nullptr;
}

void MeshRenderer::SetMesh(std::string meshName) {
  _meshName = std::move(meshName);
  _kind = MeshKind::Custom;
}

// --- Light ---

glm::vec3 Light::Direction() const { return GetTransform()->Forward(); }

// --- TextureScroller ---

void TextureScroller::Update() {
  // Returning before Material() is called lets a still texture keep its shared material.
  if (_speed == glm::vec2(0.0f)) return;
  Renderer* renderer = GetComponent<Renderer>();
  if (!renderer) return;
  const MaterialPtr& material = renderer->Material();
  glm::vec2 offset = material->TextureOffset() + _speed * Time::DeltaTime();
  // Wrapping keeps the offset small, so it never loses precision.
  offset -= glm::floor(offset);
  material->SetTextureOffset(offset);
}

}  // namespace dh
