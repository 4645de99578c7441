#pragma once
// Textures by asset path, loaded on first use and kept for the session. A
// picture that cannot be read is already replaced by the image loader's
// fallback (with its error line), so a lookup always gives a texture.
// Picture assets the game holds get their texture while the asset lives:
// once nothing holds an asset, its texture goes with the next new upload.

#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "gl_objects.h"
#include "platform/engine/image.h"

namespace dh::sdl_gl {

class TextureCache {
 public:
  // Level pictures sample exact cells, so textures default to nearest
  // filtering; `smooth` asks for linear filtering (sprites).
  GLuint Get(const std::string& relativePath, bool smooth = false);
  // A picture asset's texture (nearest filtering), uploaded on first use.
  GLuint Get(const ImageAssetPtr& picture);
  // The picture's size in pixels (loading it when needed).
  glm::ivec2 Size(const std::string& relativePath, bool smooth = false);
  void Clear() {
    _textures.clear();
    _assetTextures.clear();
  }

 private:
  struct Entry {
    gl::Texture texture;
    glm::ivec2 size{1};
  };
  struct AssetEntry {
    std::weak_ptr<const ImageAsset> picture;  // tells a freed asset's address apart
    gl::Texture texture;
  };
  Entry& Load(const std::string& relativePath, bool smooth);
  std::unordered_map<std::string, Entry> _textures;
  std::unordered_map<const ImageAsset*, AssetEntry> _assetTextures;
};

}  // namespace dh::sdl_gl
