#include "meshes.h"

#include <cmath>
#include <numbers>

namespace dh::sdl_gl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends the quad a, b, c, d (counter-clockwise seen from outside).
void AddFace(MeshData& mesh, const glm::vec3 corners[4], const glm::vec3& normal) {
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
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 around{std::cos(a), 0.0f, std::sin(a)};
      const glm::vec3 normal = glm::normalize(
          around * std::sqrt(std::max(0.0f, 1.0f - normalY * normalY)) + glm::vec3(0, normalY, 0));
      mesh.vertices.push_back({around * radius + glm::vec3(0, height, 0),
                               normal,
                               {static_cast<float>(s) / static_cast<float>(segments), t}});
    }
  }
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

struct Ring {
  float radius, height, normalY;
};

}  // namespace

MeshData MakeCube() {
  MeshData mesh;
  const float h = 0.5f;
  const glm::vec3 faces[6][4] = {
      {{h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}},      // +x
      {{-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}},  // -x
      {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}},      // +y
      {{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}},  // -y
      {{h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}},      // +z
      {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}},  // -z
  };
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (int f = 0; f < 6; ++f) AddFace(mesh, faces[f], normals[f]);
  return mesh;
}

MeshData MakeCylinder(int segments) {
  MeshData mesh;
  AddRevolution(mesh, segments, 1, [](float t) { return Ring{0.5f, t - 0.5f, 0.0f}; });
  // Caps: a fan of rings shrinking to the centre.
  AddRevolution(mesh, segments, 1, [](float t) { return Ring{0.5f * t, 0.5f, 1.0f}; });
  AddRevolution(mesh, segments, 1, [](float t) { return Ring{0.5f * (1.0f - t), -0.5f, -1.0f}; });
  return mesh;
}

MeshData MakeSphere(int segments, int rings) {
  MeshData mesh;
  AddRevolution(mesh, segments, rings, [](float t) {
    const float a = kPi * (t - 0.5f);
    return Ring{0.5f * std::cos(a), 0.5f * std::sin(a), std::sin(a)};
  });
  return mesh;
}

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

void GpuMesh::BindInto() const {
  glBindBuffer(GL_ARRAY_BUFFER, _vbo.Name());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo.Name());
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
}

void MeshLibrary::Init() {
  _cube.Upload(MakeCube());
  _cylinder.Upload(MakeCylinder());
  _sphere.Upload(MakeSphere());
  _capsule.Upload(MakeCapsule());
  _quad.Upload(MakeQuad());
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
  return _cube;
}

}  // namespace dh::sdl_gl
