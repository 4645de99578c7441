/*
 * Builds the shapes as vertex and 16-bit index lists on the CPU, uploads them and hands the GPU
 * meshes out by kind or name. Flat faces go through AddFace and round shapes are put together from
 * AddRevolution profiles; both append to the mesh they are given and offset their indices by the
 * vertices already there, so one shape can be made of several calls. MeshLibrary::Init does all
 * the uploads, so it needs a current OpenGL context and has to run before the first draw.
 */
#include "meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/log.h"

namespace dh::sdl_gl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends the quad a, b, c, d (counter-clockwise seen from outside).
void AddFace(MeshData& mesh, const glm::vec3 corners[4], const glm::vec3& normal) {
  // Taken before the corners are added: the second face of a cube starts at 4 and indexes 4, 5, 6
  // and 4, 6, 7.
  const auto base = static_cast<uint16_t>(mesh.vertices.size());
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) mesh.vertices.push_back({corners[i], normal, uvs[i]});
  for (uint16_t i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(base + i));
}

// A ring strip around y between two heights; `radius(t)` and `height(t)` map
// the ring parameter t in [0, 1] to the profile.
template <class Profile>
void AddRevolution(MeshData& mesh, int segments, int rings, Profile profile) {
  const auto base = static_cast<uint16_t>(mesh.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    const auto [radius, height, normalY] = profile(t);
    // Runs to segments inclusive, so the seam holds two vertices at one place, one with u 0 and
    // one with u 1. Sharing a single vertex would squeeze the whole texture backwards into the
    // last segment.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 around{std::cos(a), 0.0f, std::sin(a)};
      // The normal's sideways share follows from its y share, as the two make a unit vector: 0.6
      // upwards leaves 0.8 sideways. The max keeps a rounding overshoot past 1 from giving the
      // root a negative number.
      const glm::vec3 normal = glm::normalize(
          around * std::sqrt(std::max(0.0f, 1.0f - normalY * normalY)) + glm::vec3(0, normalY, 0));
      mesh.vertices.push_back({around * radius + glm::vec3(0, height, 0),
                               normal,
                               {static_cast<float>(s) / static_cast<float>(segments), t}});
    }
  }
  // Vertices per ring, counting the doubled seam: with 20 segments, a vertex's neighbour on the
  // next ring is 21 further on.
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const auto i = static_cast<uint16_t>(base + r * row + s);
      const auto up = static_cast<uint16_t>(i + row);
      for (uint16_t v : {i, up, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1), up,
                         static_cast<uint16_t>(up + 1)})
        mesh.indices.push_back(v);
    }
  }
}

// One point of a profile. normalY is the y part of a unit normal and stays within -1 and 1: 0 for
// an upright side, 1 or -1 for a flat cap.
struct Ring {
  float radius, height, normalY;
};

}  // namespace

namespace {
constexpr float kHalf = 0.5f;
// Each face's corners counter-clockwise seen from outside, and its normal.
constexpr glm::vec3 kFaces[6][4] = {
    {{kHalf, -kHalf, -kHalf},
     {kHalf, -kHalf, kHalf},
     {kHalf, kHalf, kHalf},
     {kHalf, kHalf, -kHalf}},
    {{-kHalf, -kHalf, kHalf},
     {-kHalf, -kHalf, -kHalf},
     {-kHalf, kHalf, -kHalf},
     {-kHalf, kHalf, kHalf}},
    {{-kHalf, kHalf, -kHalf},
     {kHalf, kHalf, -kHalf},
     {kHalf, kHalf, kHalf},
     {-kHalf, kHalf, kHalf}},
    {{-kHalf, -kHalf, kHalf},
     {kHalf, -kHalf, kHalf},
     {kHalf, -kHalf, -kHalf},
     {-kHalf, -kHalf, -kHalf}},
    {{kHalf, -kHalf, kHalf},
     {-kHalf, -kHalf, kHalf},
     {-kHalf, kHalf, kHalf},
     {kHalf, kHalf, kHalf}},
    {{-kHalf, -kHalf, -kHalf},
     {kHalf, -kHalf, -kHalf},
     {kHalf, kHalf, -kHalf},
     {-kHalf, kHalf, -kHalf}},
};
// In the same face order as kFaces; kProvoking in MakeFlatCube relies on that order too.
constexpr glm::vec3 kNormals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                   {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
// A corner's number: bit 0 x, bit 1 y, bit 2 z (set on the positive side).
int CornerOf(const glm::vec3& p) { return (p.x > 0) | (p.y > 0) << 1 | (p.z > 0) << 2; }
}  // namespace

MeshData MakeCube() {
  MeshData mesh;
  for (int f = 0; f < 6; ++f) AddFace(mesh, kFaces[f], kNormals[f]);
  return mesh;
}

MeshData MakeFlatCube() {
  // The corner each face ends its triangles on, one per face (+x, -x, +y,
  // -y, +z, -z); corners 3 and 4 end none.
  constexpr int kProvoking[6] = {5, 2, 6, 1, 7, 0};
  MeshData mesh;
  mesh.vertices.resize(8);
  for (int c = 0; c < 8; ++c)
    mesh.vertices[c].position = {c & 1 ? kHalf : -kHalf, c & 2 ? kHalf : -kHalf,
                                 c & 4 ? kHalf : -kHalf};
  for (int f = 0; f < 6; ++f) {
    int loop[4];
    // Reading the corners from kFaces gives this cube the same winding as MakeCube, which the
    // wall's back-face culling depends on.
    for (int i = 0; i < 4; ++i) loop[i] = CornerOf(kFaces[f][i]);
    // Turns the loop so that it starts at the provoking corner. For +x the loop is 1, 5, 7, 3 and
    // the corner 5, so start is 1 and the triangles are 7, 3, 5 and 3, 1, 5. A corner that is not
    // on its face would give 4, which wraps to the loop's first corner and puts the normal on the
    // wrong vertex.
    const int start = static_cast<int>(std::find(loop, loop + 4, kProvoking[f]) - loop);
    auto at = [&](int i) { return static_cast<uint16_t>(loop[(start + i) % 4]); };
    mesh.vertices[kProvoking[f]].normal = kNormals[f];
    // Rotations of (p, q, r) and (p, r, s): the winding stays, p comes last.
    for (uint16_t i : {at(1), at(2), at(0), at(2), at(3), at(0)}) mesh.indices.push_back(i);
  }
  return mesh;
}

MeshData MakeFlatCubes(int count) {
  const MeshData one = MakeFlatCube();
  MeshData mesh;
  for (int c = 0; c < count; ++c) {
    // 16 bits set the limit on count: 8,192 cubes use indices up to 65,535, and one more would
    // wrap round to the first cube.
    const auto base = static_cast<uint16_t>(mesh.vertices.size());
    for (MeshVertex v : one.vertices) {
      v.uv = {static_cast<float>(c), 0.0f};
      mesh.vertices.push_back(v);
    }
    for (uint16_t i : one.indices) mesh.indices.push_back(static_cast<uint16_t>(base + i));
  }
  return mesh;
}

// The side and the caps keep separate vertices along the rim, so each has its own normal there and
// the edge shades sharply.
MeshData MakeCylinder(int segments) {
  MeshData mesh;
  AddRevolution(mesh, segments, 1, [](float t) { return Ring{0.5f, t - 0.5f, 0.0f}; });
  // Caps: a fan of rings shrinking to the centre.
  AddRevolution(mesh, segments, 1, [](float t) { return Ring{0.5f * t, 0.5f, 1.0f}; });
  AddRevolution(mesh, segments, 1, [](float t) { return Ring{0.5f * (1.0f - t), -0.5f, -1.0f}; });
  return mesh;
}

MeshData MakeDrillBit(int segments) {
  MeshData mesh;
  // The slanted side: radius 0.5 at the base to a point one unit above it.
  const float slope = 0.5f / std::sqrt(1.25f);  // the side's normal, upwards share
  // slope is about 0.447, which leaves 0.894 sideways; that normal is at right angles to the side,
  // which moves 0.5 inwards for each unit up.
  AddRevolution(mesh, segments, 1, [&](float t) {
    return Ring{0.5f * (1.0f - t), t - 0.5f, slope};
  });
  AddRevolution(mesh, segments, 1, [](float t) { return Ring{0.5f * (1.0f - t), -0.5f, -1.0f}; });
  return mesh;
}

MeshData MakeArmJoint(int segments) {
  MeshData mesh = MakeCylinder(segments);
  // Turned from along y to along z.
  for (MeshVertex& v : mesh.vertices) {
    // A quarter turn about x: the cap at y 0.5 ends up at z 0.5. Being a rotation and not a
    // mirroring, it keeps the winding; the normals need the same turn.
    v.position = {v.position.x, -v.position.z, v.position.y};
    v.normal = {v.normal.x, -v.normal.z, v.normal.y};
  }
  return mesh;
}

MeshData MakeSphere(int segments, int rings) {
  MeshData mesh;
  AddRevolution(mesh, segments, rings, [](float t) {
    // Maps t to a latitude from -90 to 90 degrees, so the rings run from pole to pole. On a sphere
    // the normal points along the position, hence the sine serves as both height and normalY.
    const float a = kPi * (t - 0.5f);
    return Ring{0.5f * std::cos(a), 0.5f * std::sin(a), std::sin(a)};
  });
  return mesh;
}

// The three pieces meet at heights -0.5 and 0.5, where both neighbours have radius 0.5 and a level
// normal, so no crease shows.
MeshData MakeCapsule(int segments, int rings) {
  MeshData mesh;
  AddRevolution(mesh, segments, rings, [](float t) {  // lower cap
    const float a = 0.5f * kPi * (t - 1.0f);
    return Ring{0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), std::sin(a)};
  });
  AddRevolution(mesh, segments, 1, [](float t) { return Ring{0.5f, t - 0.5f, 0.0f}; });
  AddRevolution(mesh, segments, rings, [](float t) {  // upper cap
    const float a = 0.5f * kPi * t;
    return Ring{0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), std::sin(a)};
  });
  return mesh;
}

MeshData MakeQuad() {
  MeshData mesh;
  const float h = 0.5f;
  const glm::vec3 corners[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
  AddFace(mesh, corners, {0, 0, -1});
  return mesh;
}

void GpuMesh::Upload(const MeshData& data) {
  _vao = gl::MakeVertexArray();
  _vbo = gl::MakeBuffer();
  _ibo = gl::MakeBuffer();
  // Bound before the index buffer, because that binding is recorded in the current vertex array.
  glBindVertexArray(_vao.Name());
  glBindBuffer(GL_ARRAY_BUFFER, _vbo.Name());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo.Name());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
               GL_STATIC_DRAW);
  BindInto();
  glBindVertexArray(0);
  _indexCount = static_cast<GLsizei>(data.indices.size());
}

// Changes whichever vertex array is bound, so the caller binds its own first. The index buffer is
// recorded along with the attributes.
void GpuMesh::BindInto() const {
  glBindBuffer(GL_ARRAY_BUFFER, _vbo.Name());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo.Name());
  const GLsizei stride = sizeof(MeshVertex);
  gl::VertexAttribute(0, 3, GL_FLOAT, stride, offsetof(MeshVertex, position));
  gl::VertexAttribute(1, 3, GL_FLOAT, stride, offsetof(MeshVertex, normal));
  gl::VertexAttribute(2, 2, GL_FLOAT, stride, offsetof(MeshVertex, uv));
}

void MeshLibrary::Init() {
  _cube.Upload(MakeCube());
  _block.Upload(MakeFlatCubes(kBlocksPerInstance));
  _cylinder.Upload(MakeCylinder());
  _sphere.Upload(MakeSphere());
  _capsule.Upload(MakeCapsule());
  _quad.Upload(MakeQuad());
  _models["drill_bit"].Upload(MakeDrillBit());
  _models["arm_joint"].Upload(MakeArmJoint());
}

const GpuMesh& MeshLibrary::Get(MeshKind kind, const std::string& modelName) {
  // The name counts for Custom alone; the other kinds ignore it.
  if (kind != MeshKind::Custom) return Get(kind);
  if (auto found = _models.find(modelName); found != _models.end()) return found->second;
  // insert reports true just the first time a name is added, which keeps a mesh drawn every frame
  // from filling the log.
  if (_unknown.insert(modelName).second)
    Log::Warning("Mesh model \"" + modelName + "\" is not known; drawn as a cube");
  return _cube;
}

const GpuMesh& MeshLibrary::Get(MeshKind kind) const {
  switch (kind) {
    case MeshKind::Cylinder: return _cylinder;
    case MeshKind::Sphere: return _sphere;
    case MeshKind::Capsule: return _capsule;
    case MeshKind::Quad: return _quad;
    case MeshKind::Cube:
    case MeshKind::Custom: break;
  }
  // Custom without a name lands here as well.
  return _cube;
}

}  // namespace dh::sdl_gl
