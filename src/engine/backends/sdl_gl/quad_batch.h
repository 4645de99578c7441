#pragma once
// Batches textured, coloured triangles into as few draw calls as possible:
// a draw is issued only when the texture, the blend mode or the clip
// rectangle changes, or the buffer is full. Used for the interface, text,
// sprites, particles and overlays alike (positions are 3D so world-space
// sprites share it).

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "gl_objects.h"

namespace dh::sdl_gl {

enum class BlendMode : uint8_t { Alpha, Additive };

struct BatchVertex {
  glm::vec3 position;
  glm::vec2 uv;
  uint32_t colour;  // RGBA8, red in the lowest byte
};

uint32_t PackColour(const glm::vec4& colour);

class QuadBatch {
 public:
  bool Init();

  // Starts a pass with this projection (clip from the position space).
  void Begin(const glm::mat4& projection);
  // Draws what is pending.
  void Flush();

  // A quad from its four corners in the order bottom-left, bottom-right,
  // top-right, top-left; uvTopLeft/uvBottomRight follow texture rows from
  // the top. `texture` 0 draws the plain colour.
  void Quad(GLuint texture, const glm::vec3 corners[4], glm::vec2 uvTopLeft,
            glm::vec2 uvBottomRight, const glm::vec4& colour);
  // An axis-aligned quad in the xy plane.
  void Rect(GLuint texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft,
            glm::vec2 uvBottomRight, const glm::vec4& colour, float z = 0.0f);
  void Rect(glm::vec2 min, glm::vec2 max, const glm::vec4& colour) {
    Rect(0, min, max, {0, 0}, {1, 1}, colour);
  }
  // Triangles given by vertices and indices into them.
  void Triangles(GLuint texture, const BatchVertex* vertices, int vertexCount,
                 const uint16_t* indices, int indexCount);

  void SetBlend(BlendMode mode);
  // Clips later draws to this rectangle in drawable pixels (nullopt: none).
  void SetClip(std::optional<glm::ivec4> rect);

  int DrawCalls() const { return _drawCalls; }
  void ResetCounters() { _drawCalls = 0; }

 private:
  void Use(GLuint texture, int vertices, int indices);

  gl::Program _program;
  gl::VertexArray _vao;
  gl::Buffer _vbo, _ibo;
  gl::Texture _white;
  GLint _projectionLocation = -1;
  std::vector<BatchVertex> _vertices;
  std::vector<uint16_t> _indices;
  GLuint _texture = 0;
  BlendMode _blend = BlendMode::Alpha;
  std::optional<glm::ivec4> _clip;
  int _drawCalls = 0;
};

}  // namespace dh::sdl_gl
