/*
 * Uploads pictures as OpenGL textures and hands out their names from two maps, one by path and
 * filtering, one by asset address. Path lookups go through Load and stay until Clear; asset
 * entries hold their picture only weakly.
 */
#include "texture_cache.h"

#include "platform/engine/image.h"

namespace dh::sdl_gl {

GLuint TextureCache::Get(const std::string& relativePath, bool smooth) {
  return Load(relativePath, smooth).texture.Name();
}

glm::ivec2 TextureCache::Size(const std::string& relativePath, bool smooth) {
  return Load(relativePath, smooth).size;
}

GLuint TextureCache::Get(const ImageAssetPtr& picture) {
  const auto found = _assetTextures.find(picture.get());
  // The address alone is not enough: a new asset may sit where a freed one was. The old weak
  // pointer then locks to null, so the lookup misses and uploads again.
  if (found != _assetTextures.end() && found->second.picture.lock() == picture)
    return found->second.texture.Name();
  // A new picture: drop the textures of pictures nobody holds any more.
  std::erase_if(_assetTextures, [](const auto& entry) { return entry.second.picture.expired(); });
  const Image& image = picture->Get();
  AssetEntry entry{picture, gl::MakeRgbaTexture(image.Width(), image.Height(),
                                                image.Pixels().data(), false, true)};
  return _assetTextures.insert_or_assign(picture.get(), std::move(entry))
      .first->second.texture.Name();
}

TextureCache::Entry& TextureCache::Load(const std::string& relativePath, bool smooth) {
  // Filtering is part of the key, so a path asked for both ways gets two textures.
  const std::string key = relativePath + (smooth ? "#smooth" : "");
  auto found = _textures.find(key);
  if (found != _textures.end()) return found->second;
  // Image rows run from the bottom up, as OpenGL expects them.
  const Image image = Image::Load(relativePath);
  Entry entry{
      gl::MakeRgbaTexture(image.Width(), image.Height(), image.Pixels().data(), smooth, true),
      {image.Width(), image.Height()}};
  return _textures.emplace(key, std::move(entry)).first->second;
}

}  // namespace dh::sdl_gl
