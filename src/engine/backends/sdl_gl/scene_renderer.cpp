#include "scene_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"

namespace dh::sdl_gl {
namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vUv = aUv * uUvScale + uUvOffset;
  vNormal = mat3(uModel) * aNormal;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// The wall: one instance draws kBlocksPerInstance blocks, each placed by its
// own data (model matrix, texture coordinate, visible flag) fetched from the
// block texture, five texels per block, kBlocksPerRow blocks per row. Few
// instances matter on a software rasteriser, which runs its vertex pipeline
// once per instance.
//
// A block shares one texture coordinate and its faces are flat, so colour
// and light are worked out per corner of the 8-corner block and taken flat
// from each triangle's last corner (which carries its face's normal); the
// fragment stage only writes the colour. The texture has no mipmaps: level
// 0 is what a per-fragment lookup at one coordinate would give too.
const char* kWallVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;  // x: the block's number within the instance
uniform mat4 uViewProjection;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
uniform sampler2D uTexture;
uniform highp sampler2D uBlocks;
uniform int uBlockCount;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
flat out vec4 vColour;
void main() {
  int slot = gl_InstanceID * BLOCKS_PER_INSTANCE + int(aUv.x + 0.5);
  ivec2 at = ivec2((slot % BLOCKS_PER_ROW) * 5, slot / BLOCKS_PER_ROW);
  vec4 block = texelFetch(uBlocks, at + ivec2(4, 0), 0);  // uv.xy, visible, unused
  if (slot >= uBlockCount || block.z < 0.5) {
    // Past the last block, or hidden: collapses to a point outside the view.
    vColour = vec4(0.0);
    gl_Position = vec4(0.0, 0.0, -2.0, 1.0);
    return;
  }
  mat4 model = mat4(texelFetch(uBlocks, at, 0), texelFetch(uBlocks, at + ivec2(1, 0), 0),
                    texelFetch(uBlocks, at + ivec2(2, 0), 0), texelFetch(uBlocks, at + ivec2(3, 0), 0));
  vec4 base = textureLod(uTexture, block.xy * uUvScale + uUvOffset, 0.0) * uColor;
  vec3 n = normalize(mat3(model) * aNormal);
  float diffuse = abs(dot(n, -uLightDirection));
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
  vColour = vec4(mix(lit, base.rgb, uUnlit), base.a);
  gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

constexpr int kBlocksPerRow = 64;
constexpr int kTexelsPerBlock = 5;
static_assert(sizeof(BlockInstance) == kTexelsPerBlock * sizeof(glm::vec4));

std::string WallVertexSource() {
  return "#define BLOCKS_PER_INSTANCE " + std::to_string(MeshLibrary::kBlocksPerInstance) +
         "\n#define BLOCKS_PER_ROW " + std::to_string(kBlocksPerRow) + "\n" + kWallVertex;
}

// A caster's triangles flattened along the light onto the plane z = uPlaneZ
// (the wall's front), for its shadow.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec3 uLightDirection;
uniform float uPlaneZ;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  float t = max(0.0, (uPlaneZ - world.z) / uLightDirection.z);
  world.xyz += uLightDirection * t;
  gl_Position = uViewProjection * world;
}
)";

const char* kShadowFragment = R"(
uniform vec4 uColor;
out vec4 fragColour;
void main() { fragColour = uColor; }
)";

const char* kWallFragment = R"(
flat in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
out vec4 fragColour;
void main() {
  vec4 base = texture(uTexture, vUv) * uColor;
  float lengthN = length(vNormal);
  vec3 n = lengthN > 0.0 ? vNormal / lengthN : vec3(0.0, 0.0, -1.0);
  // Both sides lit alike: the mirrored view flips winding, so faces are not culled.
  float diffuse = abs(dot(n, -uLightDirection));
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
  fragColour = vec4(mix(lit, base.rgb, uUnlit), base.a);
}
)";

gl::Texture MakeSoftDot() {
  constexpr int kSize = 32;
  std::vector<unsigned char> pixels(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      unsigned char* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<unsigned char>(a * a * 255.0f);
    }
  }
  return gl::MakeRgbaTexture(kSize, kSize, pixels.data(), true);
}

glm::vec3 Column(const glm::mat4& m, int i) { return glm::vec3(m[i]); }

constexpr glm::vec4 kDefaultSky{0.53f, 0.75f, 0.92f, 1.0f};

}  // namespace

bool SceneRenderer::Init(std::string& error) {
  _lit = gl::BuildProgram("lit", kLitVertex, kLitFragment);
  _litInstanced = gl::BuildProgram("wall", WallVertexSource().c_str(), kWallFragment);
  _shadow = gl::BuildProgram("shadow", kShadowVertex, kShadowFragment);
  if (!_lit || !_litInstanced || !_shadow) {
    error = "the 3D shaders do not build";
    return false;
  }
  for (GLuint program : {_lit.Name(), _litInstanced.Name()}) {
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
  }
  glUniform1i(glGetUniformLocation(_litInstanced.Name(), "uBlocks"), 1);
  _meshes.Init();
  const unsigned char white[4] = {255, 255, 255, 255};
  _white = gl::MakeRgbaTexture(1, 1, white, false);
  _particleDot = MakeSoftDot();
  return true;
}

SceneRenderer::Lighting SceneRenderer::SceneLighting() {
  Lighting lighting;
  if (Light* light = FindObjectOfType<Light>(); light && light->IsActiveAndEnabled()) {
    lighting.direction = light->Direction();
    lighting.color = light->Color() * light->Intensity();
    lighting.ambient = light->AmbientColor();
    lighting.shadows = light->Shadows();
  }
  return lighting;
}

int SceneRenderer::Draw(QuadBatch& batch, TextRenderer& text, int viewportHeight) {
  _drawCalls = 0;
  _wallsDrawn = 0;
  const Camera* camera = Camera::Main();
  glClear(GL_DEPTH_BUFFER_BIT);
  if (!camera) {
    DrawSky(batch, kDefaultSky);
    return 0;
  }

  const glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
  const Lighting light = SceneLighting();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  // The wall is opaque and often fills much of the view: drawn first, it
  // spares the sky those pixels (the sky lies on the far plane and only
  // fills what is still empty).
  glDisable(GL_BLEND);
  DrawWalls(viewProjection, light);
  glDepthMask(GL_FALSE);
  DrawShadows(viewProjection, light);
  glEnable(GL_DEPTH_TEST);
  DrawSky(batch, camera->BackgroundColor());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawMeshes(viewProjection, light);

  // Sprites and particles blend over the solid scene without hiding each other.
  glDepthMask(GL_FALSE);
  batch.Begin(viewProjection);
  DrawSprites(batch, *camera);
  DrawParticles(batch, *camera);
  DrawWorldTexts(batch, text, *camera, viewportHeight);
  batch.Flush();
  batch.SetBlend(BlendMode::Alpha);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return _drawCalls;
}

void SceneRenderer::DrawSky(QuadBatch& batch, const glm::vec4& horizon) {
  // A vertical gradient from the camera's background colour at the horizon
  // to a paler shade at the top, covering the whole viewport.
  const glm::vec4 zenith = glm::vec4(glm::mix(glm::vec3(horizon), glm::vec3(1.0f), 0.35f), 1.0f);
  const uint32_t low = PackColour(horizon), high = PackColour(zenith);
  const BatchVertex vertices[4] = {{{-1, -1, 1}, {0, 0}, low},
                                   {{1, -1, 1}, {1, 0}, low},
                                   {{1, 1, 1}, {1, 1}, high},
                                   {{-1, 1, 1}, {0, 1}, high}};
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  batch.Begin(glm::mat4(1.0f));
  batch.Triangles(0, vertices, 4, indices, 6);
  batch.Flush();
}

void SceneRenderer::SetLighting(GLuint program, const glm::mat4& viewProjection,
                                const Lighting& light) {
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(glGetUniformLocation(program, "uLightDirection"), 1,
               glm::value_ptr(glm::normalize(light.direction)));
  glUniform3fv(glGetUniformLocation(program, "uLightColor"), 1, glm::value_ptr(light.color));
  glUniform3fv(glGetUniformLocation(program, "uAmbient"), 1, glm::value_ptr(light.ambient));
}

void SceneRenderer::UseMaterial(GLuint program, const Material* material) {
  glActiveTexture(GL_TEXTURE0);
  GLuint texture = _white.Name();
  if (material && material->TextureImage())
    texture = _textures.Get(material->TextureImage());
  else if (material && !material->Texture().empty())
    texture = _textures.Get(material->Texture());
  glBindTexture(GL_TEXTURE_2D, texture);
  const glm::vec4 color = material ? material->Color() : glm::vec4(1.0f);
  const glm::vec2 offset = material ? material->TextureOffset() : glm::vec2(0.0f);
  const glm::vec2 scale = material ? material->TextureScale() : glm::vec2(1.0f);
  glUniform4fv(glGetUniformLocation(program, "uColor"), 1, glm::value_ptr(color));
  glUniform2fv(glGetUniformLocation(program, "uUvOffset"), 1, glm::value_ptr(offset));
  glUniform2fv(glGetUniformLocation(program, "uUvScale"), 1, glm::value_ptr(scale));
  glUniform1f(glGetUniformLocation(program, "uUnlit"), material && material->Unlit() ? 1.0f : 0.0f);
}

SceneRenderer::WallGpu& SceneRenderer::GpuFor(WallMesh& mesh) {
  // Forget walls that were destroyed (a scene load).
  std::erase_if(_walls, [](const WallGpu& gpu) { return !gpu.mesh; });
  for (WallGpu& gpu : _walls)
    if (gpu.mesh.Get() == &mesh) return gpu;
  WallGpu& gpu = _walls.emplace_back();
  gpu.mesh = Ref<WallMesh>(&mesh);
  gpu.blocks = gl::MakeTexture();
  glBindTexture(GL_TEXTURE_2D, gpu.blocks.Name());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return gpu;
}

void SceneRenderer::Upload(WallGpu& gpu, WallMesh& mesh) {
  const std::span<const uint32_t> changed = mesh.Sync();
  const std::vector<BlockInstance>& instances = mesh.Instances();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gpu.blocks.Name());
  if (instances.size() != gpu.capacity) {
    const int rows =
        std::max<int>(1, (static_cast<int>(instances.size()) + kBlocksPerRow - 1) / kBlocksPerRow);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBlocksPerRow * kTexelsPerBlock, rows, 0, GL_RGBA,
                 GL_FLOAT, nullptr);
    gpu.capacity = instances.size();
    gpu.packed.Rebuild(instances);
  } else if (mesh.LastSyncWasFull()) {
    gpu.packed.Rebuild(instances);
  } else {
    gpu.packed.Apply(changed, instances);
  }
  const std::vector<BlockInstance>& packed = gpu.packed.Packed();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Slots [first, end) row by row: a row holds kBlocksPerRow blocks.
  auto write = [&](uint32_t first, uint32_t end) {
    while (first < end) {
      const uint32_t row = first / kBlocksPerRow;
      const uint32_t rowEnd = std::min(end, (row + 1) * kBlocksPerRow);
      glTexSubImage2D(
          GL_TEXTURE_2D, 0, static_cast<GLint>((first % kBlocksPerRow) * kTexelsPerBlock),
          static_cast<GLint>(row), static_cast<GLsizei>((rowEnd - first) * kTexelsPerBlock), 1,
          GL_RGBA, GL_FLOAT, &packed[first]);
      first = rowEnd;
    }
  };
  const auto runs = gpu.packed.TakeDirtyRuns();
  size_t dirty = 0;
  for (const auto& [first, end] : runs) dirty += end - first;
  // Many scattered runs cost more calls than one write of all slots.
  if (dirty * 4 > packed.size() && !packed.empty())
    write(0, static_cast<uint32_t>(packed.size()));
  else
    for (const auto& [first, end] : runs) write(first, end);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawWalls(const glm::mat4& viewProjection, const Lighting& light) {
  const std::vector<WallMesh*> walls = FindObjectsOfType<WallMesh>();
  if (walls.empty()) return;
  SetLighting(_litInstanced.Name(), viewProjection, light);
  // Blocks are closed cubes whose faces wind counter-clockwise seen from
  // outside, and the view's z flip keeps screen x and y: back faces can go,
  // which halves the rasteriser's work on the biggest draw of the frame.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  // Walls that receive shadows mark their pixels for them.
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  for (WallMesh* wall : walls) {
    if (!wall->IsVisible() || wall->BlockCount() == 0) continue;
    glStencilFunc(GL_ALWAYS, wall->ReceiveShadows() ? 1 : 0, 0xFF);
    WallGpu& gpu = GpuFor(*wall);
    Upload(gpu, *wall);
    UseMaterial(_litInstanced.Name(), wall->SharedMaterial().get());
    const int count = gpu.packed.Count();
    if (count == 0) continue;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gpu.blocks.Name());
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(_litInstanced.Name(), "uBlockCount"), count);
    const GpuMesh& blocks = _meshes.Blocks();
    constexpr int kPer = MeshLibrary::kBlocksPerInstance;
    // Slots past the last block collapse in the vertex stage; a wall that
    // fits in one instance draws only its own blocks' triangles.
    const GLsizei indices = std::min(count, kPer) * (blocks.IndexCount() / kPer);
    glBindVertexArray(blocks.VertexArray());
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, nullptr,
                            (count + kPer - 1) / kPer);
    ++_drawCalls;
    ++_wallsDrawn;
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
}

void SceneRenderer::DrawMeshes(const glm::mat4& viewProjection, const Lighting& light) {
  const std::vector<MeshRenderer*> renderers = FindObjectsOfType<MeshRenderer>();
  if (renderers.empty()) return;
  const GLuint program = _lit.Name();
  SetLighting(program, viewProjection, light);
  const GLint model = glGetUniformLocation(program, "uModel");
  for (MeshRenderer* renderer : renderers) {
    if (!renderer->IsVisible()) continue;
    const GpuMesh& mesh = _meshes.Get(renderer->Kind(), renderer->MeshName());
    UseMaterial(program, renderer->SharedMaterial().get());
    const glm::mat4& world = renderer->GetTransform()->LocalToWorld();
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(world));
    glBindVertexArray(mesh.VertexArray());
    glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
  }
}

void SceneRenderer::DrawSprites(QuadBatch& batch, const Camera& camera) {
  std::vector<SpriteRenderer*> sprites = FindObjectsOfType<SpriteRenderer>();
  std::erase_if(sprites, [](SpriteRenderer* s) { return !s->IsVisible(); });
  if (sprites.empty()) return;
  // Lower sorting orders first; within an order, far to near.
  const glm::vec3 eye = camera.GetTransform()->Position();
  const glm::vec3 forward = camera.GetTransform()->Forward();
  auto depth = [&](const SpriteRenderer* s) {
    return glm::dot(s->GetTransform()->Position() - eye, forward);
  };
  std::stable_sort(sprites.begin(), sprites.end(), [&](auto* a, auto* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return depth(a) > depth(b);
  });
  for (SpriteRenderer* sprite : sprites) {
    const glm::mat4& world = sprite->GetTransform()->LocalToWorld();
    const glm::vec2 half = sprite->Size() * 0.5f;
    const glm::vec3 corners[4] = {glm::vec3(world * glm::vec4(-half.x, -half.y, 0, 1)),
                                  glm::vec3(world * glm::vec4(half.x, -half.y, 0, 1)),
                                  glm::vec3(world * glm::vec4(half.x, half.y, 0, 1)),
                                  glm::vec3(world * glm::vec4(-half.x, half.y, 0, 1))};
    const GLuint texture = _sprites.Texture(sprite->Sprite());
    // Textures are stored bottom row first: the top-left corner is v = 1.
    const glm::vec2 topLeft = sprite->FlipX() ? glm::vec2(1, 1) : glm::vec2(0, 1);
    const glm::vec2 bottomRight = sprite->FlipX() ? glm::vec2(0, 0) : glm::vec2(1, 0);
    glm::vec4 tint = sprite->Color();
    if (const MaterialPtr& material = sprite->SharedMaterial()) tint *= material->Color();
    batch.Quad(texture, corners, topLeft, bottomRight, tint);
  }
}

void SceneRenderer::DrawParticles(QuadBatch& batch, const Camera& camera) {
  const std::vector<ParticleSystem*> systems = FindObjectsOfType<ParticleSystem>();
  if (systems.empty()) return;
  const Transform* eye = camera.GetTransform();
  const glm::vec3 right = eye->Right(), up = eye->Up();
  batch.SetBlend(BlendMode::Additive);
  for (ParticleSystem* system : systems) {
    if (!system->IsActiveAndEnabled() || !system->IsPlaying()) continue;
    system->LiveParticles(_particles);
    const glm::mat4& world = system->GetTransform()->LocalToWorld();
    const float scale = glm::length(Column(world, 0));
    for (const Particle& particle : _particles) {
      const glm::vec3 centre = glm::vec3(world * glm::vec4(particle.position, 1.0f));
      const glm::vec3 r = right * (particle.size * scale * 0.5f);
      const glm::vec3 u = up * (particle.size * scale * 0.5f);
      const glm::vec3 corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
      batch.Quad(_particleDot.Name(), corners, {0, 1}, {1, 0}, particle.color);
    }
  }
  batch.SetBlend(BlendMode::Alpha);
}

void SceneRenderer::DrawWorldTexts(QuadBatch& batch, TextRenderer& text, const Camera& camera,
                                   int viewportHeight) {
  const std::vector<TextMesh*> texts = FindObjectsOfType<TextMesh>();
  if (texts.empty()) return;
  const glm::vec3 eye = camera.GetTransform()->Position();
  const glm::vec3 forward = camera.GetTransform()->Forward();
  // Drawable pixels per world unit at distance 1.
  const float pixelsAtOne = static_cast<float>(viewportHeight) /
                            (2.0f * std::tan(glm::radians(camera.ShownFieldOfView()) * 0.5f));
  for (TextMesh* label : texts) {
    if (!label->IsActiveAndEnabled() || label->GetText().empty() || label->Color().a <= 0.0f)
      continue;
    const glm::mat4& world = label->GetTransform()->LocalToWorld();
    const float distance = glm::dot(glm::vec3(world[3]) - eye, forward);
    if (distance <= camera.NearClipPlane()) continue;
    // Whole pixel sizes keep the layouts (and glyphs) cached while a label
    // drifts towards or away from the camera.
    const float size = std::max(label->FontSize(), 1e-3f);
    const float pixels =
        std::max(1.0f, std::round(size * pixelsAtOne / distance * glm::length(Column(world, 0))));
    TextDraw draw;
    draw.text = label->GetText();
    draw.runs = &label->Runs();
    draw.style = StyleOf(*label, label->Color());
    draw.style.wrap = false;
    draw.pixelScale = pixels / size;
    draw.transform = world;
    draw.drawSprite = InlineSpriteDrawer(batch, _sprites);
    text.Draw(batch, draw);
  }
}

// Planar shadows: each caster is drawn flattened along the light onto the
// front plane of the walls, darkening only pixels a receiving wall marked
// (the stencil), each pixel once however many casters overlap there. Cheap
// next to a shadow map (a few hundred triangles, no extra pass over the
// wall), and right for what the game shows: the arm and the head in front
// of a flat wall. Shadows fall on the wall's front plane, so a dug tunnel's
// floor gets none.
void SceneRenderer::DrawShadows(const glm::mat4& viewProjection, const Lighting& light) {
  const glm::vec3 towards = glm::normalize(light.direction);
  if (!light.shadows || towards.z < 0.05f || _walls.empty()) return;
  // The front plane: the nearest block face of the walls drawn this frame.
  float plane = 1e9f;
  for (const WallGpu& gpu : _walls) {
    if (!gpu.mesh || !gpu.mesh->IsVisible() || !gpu.mesh->ReceiveShadows()) continue;
    for (const BlockInstance& block : gpu.packed.Packed())
      plane = std::min(plane, (block.transform * glm::vec4(0.0f, 0.0f, -0.5f, 1.0f)).z);
  }
  if (plane > 1e8f) return;
  std::vector<MeshRenderer*> casters = FindObjectsOfType<MeshRenderer>();
  std::erase_if(casters, [&](MeshRenderer* r) {
    return !r->IsVisible() || !r->CastShadows() || r->GetTransform()->Position().z >= plane;
  });
  if (casters.empty()) return;

  const GLuint program = _shadow.Name();
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(glGetUniformLocation(program, "uLightDirection"), 1, glm::value_ptr(towards));
  glUniform1f(glGetUniformLocation(program, "uPlaneZ"), plane);
  const glm::vec4 shade{0.0f, 0.0f, 0.0f, 0.35f};
  glUniform4fv(glGetUniformLocation(program, "uColor"), 1, glm::value_ptr(shade));
  const GLint model = glGetUniformLocation(program, "uModel");
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);  // once per pixel
  for (MeshRenderer* caster : casters) {
    const GpuMesh& mesh = _meshes.Get(caster->Kind(), caster->MeshName());
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(caster->GetTransform()->LocalToWorld()));
    glBindVertexArray(mesh.VertexArray());
    glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
  }
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
}

}  // namespace dh::sdl_gl
