#pragma once
// The render model: cameras, materials, renderers, lights, particle systems
// and the level's block wall, as data plus the small logic around them. The
// windowed backend draws from these components; headless runs keep the same
// model (cameras still turn screen points into rays) and draw nothing.
//
// Conventions: x right, y up, z forward (into the screen); a camera looks
// along its +z. Screen points are pixels from the bottom-left (screen.h).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/image.h"
#include "platform/engine/ray.h"

namespace dh {

class GameObject;

// --- Camera ---

class Camera : public Component {
 public:
  // The first active, enabled camera tagged "MainCamera" (creation order),
  // else the first active, enabled camera; nullptr when there is none.
  static Camera* Main();

  float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees);                 // clamped to [1, 179]
  // On a screen narrower than `aspect` (width over height) the view keeps
  // the width it has at that aspect, and the vertical field grows: a taller
  // phone sees more above and below, not less at the sides. 0 (the default):
  // the field of view is always the vertical one.
  void SetWidthKeptBelowAspect(float aspect) { _widthKeptBelow = aspect; }
  // The vertical field of view drawn on the current screen, degrees.
  float ShownFieldOfView() const;
  float NearClipPlane() const { return _near; }
  float FarClipPlane() const { return _far; }
  void SetClipPlanes(float nearPlane, float farPlane);  // near > 0, far > near
  glm::vec4 BackgroundColor() const { return _background; }
  void SetBackgroundColor(const glm::vec4& rgba) { _background = rgba; }
  int Depth() const { return _depth; }  // drawing order among cameras, lower first
  void SetDepth(int depth) { _depth = depth; }

  // Width over height of the screen.
  float Aspect() const;
  // World to camera space (the camera at the origin looking along -z, as
  // OpenGL expects; the z flip mirrors, so front faces change winding) and
  // camera to clip space.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  // The ray from the near plane through a screen point (pixels).
  Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
  // Screen pixels of a world point; z is its distance in front of the camera
  // along the view direction (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The world point at screen point (x, y) and distance z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

 private:
  float _fieldOfView = 60.0f;
  float _widthKeptBelow = 0.0f;
  float _near = 0.3f;
  float _far = 1000.0f;
  glm::vec4 _background{0.53f, 0.75f, 0.92f, 1.0f};
  int _depth = 0;
};

// --- Materials ---

// Surface data shared by renderers. A renderer's SharedMaterial may be
// shared by many; Material() gives the renderer its own copy on first use,
// so changing it (a scrolling texture) leaves the others alone.
class Material {
 public:
  explicit Material(std::string name = "Default") : _name(std::move(name)) {}
  static std::shared_ptr<Material> Create(std::string name) {
    return std::make_shared<Material>(std::move(name));
  }
  std::shared_ptr<Material> Clone() const;  // named "<name> (Instance)"

  const std::string& Name() const { return _name; }
  const glm::vec4& Color() const { return _color; }
  void SetColor(const glm::vec4& rgba);
  // The texture's asset path ("textures/belt.png"); empty: plain colour.
  const std::string& Texture() const { return _texture; }
  void SetTexture(std::string relativePath);
  // A texture the game holds as a picture asset (decoded when first drawn,
  // in the form its asset keeps); Texture() then names the asset.
  const ImageAssetPtr& TextureImage() const { return _textureImage; }
  void SetTexture(ImageAssetPtr picture);
  const glm::vec2& TextureOffset() const { return _textureOffset; }
  void SetTextureOffset(const glm::vec2& offset);
  const glm::vec2& TextureScale() const { return _textureScale; }
  void SetTextureScale(const glm::vec2& scale);
  bool Unlit() const { return _unlit; }
  void SetUnlit(bool unlit);

  // Bumped by every change; renderers compare it to skip unchanged materials.
  uint32_t Version() const { return _version; }

 private:
  std::string _name;
  glm::vec4 _color{1.0f};
  std::string _texture;
  ImageAssetPtr _textureImage;
  glm::vec2 _textureOffset{0.0f};
  glm::vec2 _textureScale{1.0f};
  bool _unlit = false;
  uint32_t _version = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

// --- Renderers ---

class Renderer : public Component {
 public:
  const MaterialPtr& SharedMaterial() const { return _material; }
  void SetSharedMaterial(MaterialPtr material);
  // This renderer's own material: on first use a copy of the shared one
  // (or a new default material) replaces it.
  const MaterialPtr& Material();
  void SetMaterial(MaterialPtr material);  // used as this renderer's own

  bool CastShadows() const { return _castShadows; }
  void SetCastShadows(bool cast) { _castShadows = cast; }
  bool ReceiveShadows() const { return _receiveShadows; }
  void SetReceiveShadows(bool receive) { _receiveShadows = receive; }
  // Drawn: enabled and on an object active in the hierarchy.
  bool IsVisible() const { return IsActiveAndEnabled(); }

 private:
  MaterialPtr _material;
  bool _ownsMaterial = false;
  bool _castShadows = true;
  bool _receiveShadows = true;
};

enum class MeshKind { Cube, Cylinder, Sphere, Quad, Capsule, Custom };

// A built-in shape (unit size, centred on the object) or a named model.
class MeshRenderer : public Renderer {
 public:
  MeshKind Kind() const { return _kind; }
  void SetMesh(MeshKind kind) { _kind = kind; }
  // A custom model by asset name; the kind becomes Custom.
  const std::string& MeshName() const { return _meshName; }
  void SetMesh(std::string meshName);

 private:
  MeshKind _kind = MeshKind::Cube;
  std::string _meshName;
};

// A flat picture in the world (coins, gems), facing the camera's -z.
class SpriteRenderer : public Renderer {
 public:
  const std::string& Sprite() const { return _sprite; }  // asset path
  void SetSprite(std::string relativePath) { _sprite = std::move(relativePath); }
  const glm::vec4& Color() const { return _color; }  // tint
  void SetColor(const glm::vec4& rgba) { _color = rgba; }
  const glm::vec2& Size() const { return _size; }  // world units before scaling
  void SetSize(const glm::vec2& size) { _size = size; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }

 private:
  std::string _sprite;
  glm::vec4 _color{1.0f};
  glm::vec2 _size{1.0f};
  int _sortingOrder = 0;
  bool _flipX = false;
};

// --- Lights ---

// A directional light shining along its transform's forward axis.
class Light : public Component {
 public:
  const glm::vec3& Color() const { return _color; }
  void SetColor(const glm::vec3& rgb) { _color = rgb; }
  float Intensity() const { return _intensity; }
  void SetIntensity(float intensity) { _intensity = intensity; }
  bool Shadows() const { return _shadows; }
  void SetShadows(bool shadows) { _shadows = shadows; }
  const glm::vec3& AmbientColor() const { return _ambient; }
  void SetAmbientColor(const glm::vec3& rgb) { _ambient = rgb; }
  glm::vec3 Direction() const;  // unit vector, world space

 private:
  glm::vec3 _color{1.0f, 0.96f, 0.9f};
  float _intensity = 1.0f;
  bool _shadows = true;
  glm::vec3 _ambient{0.45f, 0.45f, 0.5f};
};

// --- Particles ---

// One particle of a system at a moment, in the system's local space.
struct Particle {
  glm::vec3 position;
  glm::vec4 color;
  float size;
  float age;  // seconds since emission
};

// An effect that emits particles for Duration() seconds after Play (or
// without end when looping). Emission is computed from the time since Play,
// deterministically, so nothing is simulated while nobody draws: the
// renderer asks for the live particles each frame and draws billboards.
class ParticleSystem : public Component {
 public:
  struct Settings {
    float duration = 1.0f;  // seconds of emission
    bool loop = false;
    bool playOnAwake = true;
    float emissionRate = 10.0f;  // particles per second
    int burstCount = 0;          // emitted at once when playing starts
    float startLifetime = 1.0f;  // seconds a particle lives
    float startSpeed = 2.0f;     // units per second, in a cone around +y
    float spreadAngle = 25.0f;   // cone half-angle, degrees
    float startSize = 0.2f;
    float gravity = 0.0f;  // units per second squared, down (-y)
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int maxParticles = 200;
  };

  Settings& Configure() { return _settings; }  // change before playing
  const Settings& GetSettings() const { return _settings; }

  // Starts emitting from the beginning (restarts a playing system).
  void Play();
  // Stops emitting; particles already out live on unless `clear`.
  void Stop(bool clear = false);
  // Emitting, or particles still alive.
  bool IsPlaying() const;
  bool IsEmitting() const;
  float PlayTime() const;  // seconds since Play (game time)

  // The particles alive now, in emission order (replaces `out`'s contents).
  void LiveParticles(std::vector<Particle>& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float EmissionEnd() const;  // seconds after Play when emission stops
  Settings _settings;
  double _playStart = 0.0;
  double _stopAt = -1.0;  // play time at which Stop was called; < 0: not stopped
  bool _playing = false;
  uint32_t _seed = 0;
};

// --- The block wall ---

// Per-instance data of the wall's single instanced draw: one unit cube per
// block, its world matrix, the texture coordinate that all its 24 vertices
// share (a colour in the level material's texture), and whether it is drawn.
struct BlockInstance {
  glm::mat4 transform{1.0f};
  glm::vec2 uv{0.0f};
  float visible = 0.0f;  // 1 drawn, 0 hidden
  float padding = 0.0f;
};

// The level's wall: one mesh of unit cubes (24 vertices each) whose cubes
// follow block objects, drawn with the renderer's material. Moving, turning,
// scaling or hiding a block object moves, turns, scales or hides its cube;
// a destroyed block's cube is hidden.
//
// Sync() brings the instance data up to date. It reads each block's
// Transform::Version() and active flag, and recomputes only the blocks that
// changed since the last sync; the renderer uploads only those.
class WallMesh : public Renderer {
 public:
  static constexpr int kVerticesPerBlock = 24;

  // Binds cube i to block i (replaces any earlier binding; all cubes dirty).
  void SetBlocks(const std::vector<GameObject*>& blocks);
  int BlockCount() const { return static_cast<int>(_tracked.size()); }
  GameObject* Block(int index) const;

  // Texture coordinates, either one per block or kVerticesPerBlock per
  // block (the mesh's vertex channel; the first of each block's run is
  // used, and a run that disagrees is logged). A list of another length is
  // refused with an error and changes nothing.
  bool SetTextureCoordinates(const std::vector<glm::vec2>& uvs);
  glm::vec2 TextureCoordinate(int block) const;

  // Updates the instances of the blocks that changed; returns their indices
  // (ascending; valid until the next call).
  std::span<const uint32_t> Sync();
  const std::vector<BlockInstance>& Instances() const { return _instances; }
  // Every instance changed at the last sync (new binding or new colours).
  bool LastSyncWasFull() const { return _lastSyncFull; }

 private:
  struct Tracked {
    Ref<GameObject> block;
    uint32_t version = 0;
    bool visible = false;
  };
  void Refresh(uint32_t index, GameObject* block);
  std::vector<Tracked> _tracked;
  std::vector<BlockInstance> _instances;
  std::vector<uint32_t> _changed;
  bool _allDirty = true;
  bool _lastSyncFull = false;
};

}  // namespace dh
