#pragma once
// The built-in shapes (unit size, centred on the origin) as vertex data and
// as OpenGL meshes. The cube has 24 vertices, four per face, so each face has
// its own normal; the wall draws this cube once per block.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "gl_objects.h"
#include "platform/engine/rendering.h"

namespace dh::sdl_gl {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles (drawn without face culling)
};

MeshData MakeCube();
// The same cube from its 8 corners, for flat shading through the last
// (provoking) vertex of each triangle: every face's two triangles end on a
// corner of its own, which carries that face's normal. A third of the
// vertices of MakeCube, so a third of the vertex work per block.
MeshData MakeFlatCube();
// `count` flat cubes in one mesh, all at the origin; each vertex's uv.x is
// its cube's number (the wall places each from its own block data).
MeshData MakeFlatCubes(int count);
// Along y, radius 0.5, height 1 (like the engine's cylinder collider).
MeshData MakeCylinder(int segments = 20);
MeshData MakeSphere(int segments = 16, int rings = 10);
// Along y: a cylinder of height 1 with half-sphere caps, 2 tall in all.
MeshData MakeCapsule(int segments = 16, int rings = 6);
// In the xy plane, facing -z (towards a camera looking along +z).
MeshData MakeQuad();
// Models the content asks for by name (MeshRenderer::SetMesh(name)), in the
// same unit box: "drill_bit", a cone along y with its point at +y (the
// drill head's tip); "arm_joint", a hinge drum along z (the arm's elbows).
MeshData MakeDrillBit(int segments = 20);
MeshData MakeArmJoint(int segments = 20);

// A mesh in GPU buffers. Attribute locations: 0 position, 1 normal, 2 uv.
class GpuMesh {
 public:
  void Upload(const MeshData& data);
  // Binds this mesh's buffers and attributes 0-2 into the bound vertex array
  // (the wall's vertex array adds its per-instance attributes after them).
  void BindInto() const;
  GLuint VertexArray() const { return _vao.Name(); }
  GLsizei IndexCount() const { return _indexCount; }

 private:
  gl::VertexArray _vao;
  gl::Buffer _vbo, _ibo;
  GLsizei _indexCount = 0;
};

// One GPU mesh per built-in kind and per named model; a model name it does
// not know draws as a cube (one log line per name).
class MeshLibrary {
 public:
  void Init();
  const GpuMesh& Get(MeshKind kind) const;
  const GpuMesh& Get(MeshKind kind, const std::string& modelName);
  // The wall's blocks drawn by one instance (MakeFlatCubes). A software
  // rasteriser runs its vertex pipeline once per instance, and the
  // browser's (SwiftShader, under WebGL) pays far more for an instance than
  // the desktop's llvmpipe: there one instance holds as many blocks as
  // 16-bit indices reach (8,192 of 8 corners each).
#ifdef __EMSCRIPTEN__
  static constexpr int kBlocksPerInstance = 8192;
#else
  static constexpr int kBlocksPerInstance = 16;
#endif
  const GpuMesh& Blocks() const { return _block; }

 private:
  GpuMesh _cube, _block, _cylinder, _sphere, _capsule, _quad;
  std::map<std::string, GpuMesh, std::less<>> _models;
  std::set<std::string, std::less<>> _unknown;
};

}  // namespace dh::sdl_gl
