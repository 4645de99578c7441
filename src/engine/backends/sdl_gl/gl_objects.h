#pragma once
// Small owners of OpenGL objects. Everything here stays inside the subset
// that OpenGL 3.3 core and OpenGL ES 3.0 share, so the renderer ports to
// phones and the web without changes.

#include "gl_api.h"

#include <cstddef>
#include <string>
#include <utility>

namespace dh::gl {

// Moves an OpenGL name; the destructor releases it with `Release`.
template <void (*Release)(GLuint)>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint name) : _name(name) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : _name(std::exchange(other._name, 0)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      _name = std::exchange(other._name, 0);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  GLuint Name() const { return _name; }
  explicit operator bool() const { return _name != 0; }
  void Reset() {
    if (_name) Release(_name);
    _name = 0;
  }

 private:
  GLuint _name = 0;
};

void DeleteBuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteTexture(GLuint name);
void DeleteProgram(GLuint name);
void DeleteFramebuffer(GLuint name);

using Buffer = Handle<DeleteBuffer>;
using VertexArray = Handle<DeleteVertexArray>;
using Texture = Handle<DeleteTexture>;
using Program = Handle<DeleteProgram>;
using Framebuffer = Handle<DeleteFramebuffer>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
Texture MakeTexture();
Framebuffer MakeFramebuffer();

// Compiles and links a program from shader bodies written for both GLSL 330
// and GLSL ES 300 (the version line and precision are prepended). Returns an
// empty program and logs the compiler's message on failure.
Program BuildProgram(const std::string& name, const char* vertexBody, const char* fragmentBody);

// True when the context is OpenGL ES (the version prefix differs).
bool IsEs();

// Enables attribute `location` of the bound vertex array and reads it as
// `components` values of `type` at `offset` in each `stride`-byte vertex of
// the bound array buffer; `normalized` maps whole numbers onto 0..1.
void VertexAttribute(GLuint location, GLint components, GLenum type, GLsizei stride, size_t offset,
                     bool normalized = false);

// A square coverage texture (glyph atlases): one byte a texel, sampled as
// white with that byte as alpha, so coverage draws like any RGBA texture.
Texture MakeCoverageTexture(int size);
// Uploads the whole rows [firstRow, endRow) of the bound coverage texture
// from `rows` (the first of them, `width` bytes each).
void UploadCoverageRows(int width, int firstRow, int endRow, const unsigned char* rows);

// An RGBA8 texture from pixels (rows top to bottom); `smooth` picks linear
// filtering, otherwise nearest.
Texture MakeRgbaTexture(int width, int height, const unsigned char* pixels, bool smooth,
                        bool repeat = false);

}  // namespace dh::gl
