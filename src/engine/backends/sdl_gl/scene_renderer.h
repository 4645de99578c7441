#pragma once
// The 3D pass: what the main camera sees of the render model. In order: the
// sky backdrop, the block wall (one instanced draw of all its cubes), the
// mesh renderers (arm, drill head, props) lit by the scene's directional
// light, then sprites (coins, gems) and particle billboards blended over
// them, and last the world texts (floating "+coin" labels), facing the
// camera like sprites. It reads the engine's components and never changes
// them, apart from bringing each wall's instance data up to date.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "gl_objects.h"
#include "meshes.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering.h"
#include "quad_batch.h"
#include "sprite_library.h"
#include "text_renderer.h"
#include "texture_cache.h"
#include "wall_instances.h"

namespace dh::sdl_gl {

class SceneRenderer {
 public:
  // Needs a current OpenGL context; false (and `error`) when a shader fails.
  bool Init(std::string& error);

  // Draws into the current viewport, `viewportHeight` drawable pixels tall
  // (world texts are rasterised at the size they appear). Without a main
  // camera only the sky is drawn. Returns the draw calls it issued.
  int Draw(QuadBatch& batch, TextRenderer& text, int viewportHeight);

  // Walls drawn in the last frame (each is one draw call).
  int WallsDrawn() const { return _wallsDrawn; }

 private:
  struct Lighting {
    glm::vec3 direction{0.3f, -0.6f, 0.74f};
    glm::vec3 color{1.0f};
    glm::vec3 ambient{0.45f, 0.45f, 0.5f};
    bool shadows = false;  // a light that casts shadows is in the scene
  };
  // GPU side of one wall: the data of its visible blocks (packed, see
  // wall_instances.h) in a float texture, five texels per block.
  struct WallGpu {
    Ref<WallMesh> mesh;
    gl::Texture blocks;
    size_t capacity = 0;  // blocks the texture holds: every block of the wall
    PackedInstances packed;
  };

  void DrawSky(QuadBatch& batch, const glm::vec4& horizon);
  void DrawWalls(const glm::mat4& viewProjection, const Lighting& light);
  void DrawMeshes(const glm::mat4& viewProjection, const Lighting& light);
  // Shadows of the meshes that cast them (the arm, the head) on the walls
  // that receive them, see the definition.
  void DrawShadows(const glm::mat4& viewProjection, const Lighting& light);
  void DrawSprites(QuadBatch& batch, const Camera& camera);
  void DrawParticles(QuadBatch& batch, const Camera& camera);
  void DrawWorldTexts(QuadBatch& batch, TextRenderer& text, const Camera& camera,
                      int viewportHeight);

  WallGpu& GpuFor(WallMesh& mesh);
  void Upload(WallGpu& gpu, WallMesh& mesh);
  // Binds the material's texture and colour uniforms of `program`.
  void UseMaterial(GLuint program, const Material* material);
  void SetLighting(GLuint program, const glm::mat4& viewProjection, const Lighting& light);
  static Lighting SceneLighting();

  gl::Program _lit;
  gl::Program _litInstanced;
  gl::Program _shadow;
  MeshLibrary _meshes;
  TextureCache _textures;
  SpriteLibrary _sprites;
  gl::Texture _white;
  gl::Texture _particleDot;
  std::vector<WallGpu> _walls;
  std::vector<Particle> _particles;
  int _drawCalls = 0;
  int _wallsDrawn = 0;
};

}  // namespace dh::sdl_gl
