/*
 * Collects triangles in CPU vectors and sends them to OpenGL in one draw when something they share
 * has to change. Quad, Rect and Triangles all pass through Use, which flushes on a new texture or
 * a full buffer before anything is appended; SetBlend and SetClip flush before storing their new
 * value, so pending triangles keep the old one. Init comes first, then Begin for each projection.
 * Depth state is not tracked here: callers flush before changing it.
 */
#include "quad_batch.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace dh::sdl_gl {
namespace {

// As many vertices as 16-bit indices can address, 0 to 65,535.
constexpr int kMaxVertices = 65536;

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
  fragColour = texture(uTexture, vUv) * vColour;
}
)";

}  // namespace

uint32_t PackColour(const glm::vec4& colour) {
  // Adding a half rounds to the nearest step: 0.5 becomes 127.5, then 128. The clamp keeps a
  // channel from spilling into the next one's bits.
  const glm::vec4 c = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
  return static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) |
         (static_cast<uint32_t>(c.b) << 16) | (static_cast<uint32_t>(c.a) << 24);
}

bool QuadBatch::Init() {
  _program = gl::BuildProgram("quad batch", kVertex, kFragment);
  if (!_program) return false;
  _projectionLocation = glGetUniformLocation(_program.Name(), "uProjection");
  glUseProgram(_program.Name());
  glUniform1i(glGetUniformLocation(_program.Name(), "uTexture"), 0);

  // Multiplying by white changes nothing, so plain fills can use the textured shader.
  const unsigned char white[4] = {255, 255, 255, 255};
  _white = gl::MakeRgbaTexture(1, 1, white, false);

  _vao = gl::MakeVertexArray();
  _vbo = gl::MakeBuffer();
  _ibo = gl::MakeBuffer();
  glBindVertexArray(_vao.Name());
  glBindBuffer(GL_ARRAY_BUFFER, _vbo.Name());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo.Name());
  const GLsizei stride = sizeof(BatchVertex);
  gl::VertexAttribute(0, 3, GL_FLOAT, stride, offsetof(BatchVertex, position));
  gl::VertexAttribute(1, 2, GL_FLOAT, stride, offsetof(BatchVertex, uv));
  gl::VertexAttribute(2, 4, GL_UNSIGNED_BYTE, stride, offsetof(BatchVertex, colour), true);
  glBindVertexArray(0);
  _vertices.reserve(4096);
  _indices.reserve(6144);
  return true;
}

void QuadBatch::Begin(const glm::mat4& projection) {
  // What is pending belongs to the previous projection, which the next lines overwrite.
  Flush();
  glUseProgram(_program.Name());
  glUniformMatrix4fv(_projectionLocation, 1, GL_FALSE, glm::value_ptr(projection));
}

void QuadBatch::Use(GLuint texture, int vertices, int indices) {
  if (texture == 0) texture = _white.Name();
  // Flushing early keeps a whole primitive in one buffer, since its indices cannot reach into
  // another.
  if (texture != _texture || _vertices.size() + static_cast<size_t>(vertices) > kMaxVertices)
    Flush();
  _texture = texture;
  (void)indices;
}

void QuadBatch::Quad(GLuint texture, const glm::vec3 corners[4], glm::vec2 uvTopLeft,
                     glm::vec2 uvBottomRight, const glm::vec4& colour) {
  Use(texture, 4, 6);
  const uint32_t c = PackColour(colour);
  // Read after Use, which may have flushed and so restarted the numbering at 0.
  const auto base = static_cast<uint16_t>(_vertices.size());
  _vertices.push_back({corners[0], {uvTopLeft.x, uvBottomRight.y}, c});
  _vertices.push_back({corners[1], uvBottomRight, c});
  _vertices.push_back({corners[2], {uvBottomRight.x, uvTopLeft.y}, c});
  _vertices.push_back({corners[3], uvTopLeft, c});
  for (uint16_t i : {0, 1, 2, 0, 2, 3}) _indices.push_back(static_cast<uint16_t>(base + i));
}

void QuadBatch::Rect(GLuint texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft,
                     glm::vec2 uvBottomRight, const glm::vec4& colour, float z) {
  const glm::vec3 corners[4] = {
      {min.x, min.y, z}, {max.x, min.y, z}, {max.x, max.y, z}, {min.x, max.y, z}};
  Quad(texture, corners, uvTopLeft, uvBottomRight, colour);
}

void QuadBatch::Triangles(GLuint texture, const BatchVertex* vertices, int vertexCount,
                          const uint16_t* indices, int indexCount) {
  // A mesh too big for an empty buffer is dropped, as no flush could make room for it.
  if (vertexCount <= 0 || vertexCount > kMaxVertices) return;
  Use(texture, vertexCount, indexCount);
  const auto base = static_cast<uint16_t>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
  for (int i = 0; i < indexCount; ++i) _indices.push_back(static_cast<uint16_t>(base + indices[i]));
}

void QuadBatch::SetBlend(BlendMode mode) {
  if (mode == _blend) return;
  Flush();
  _blend = mode;
}

void QuadBatch::SetClip(std::optional<glm::ivec4> rect) {
  if (rect == _clip) return;
  Flush();
  _clip = rect;
}

void QuadBatch::Flush() {
  if (_indices.empty()) return;
  // The scene draws with programs and vertex arrays of its own, so both are bound again here.
  glUseProgram(_program.Name());
  glBindVertexArray(_vao.Name());
  glBindBuffer(GL_ARRAY_BUFFER, _vbo.Name());
  // Orphaning the buffers each flush avoids waiting for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(BatchVertex)),
               _vertices.data(), GL_STREAM_DRAW);
  // Needs no bind of its own: the vertex array carries the index buffer, but not the array buffer
  // bound above.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint16_t)),
               _indices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glEnable(GL_BLEND);
  if (_blend == BlendMode::Additive)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (_clip) {
    glEnable(GL_SCISSOR_TEST);
    // OpenGL rejects a negative scissor size; at zero, an empty intersection of masks draws
    // nothing.
    glScissor(_clip->x, _clip->y, std::max(0, _clip->z), std::max(0, _clip->w));
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_SHORT, nullptr);
  // Left on, the scissor would also cut later clears and draws made outside the batch.
  if (_clip) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  ++_drawCalls;
  _vertices.clear();
  _indices.clear();
}

}  // namespace dh::sdl_gl
