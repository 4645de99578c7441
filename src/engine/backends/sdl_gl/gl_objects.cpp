/*
 * Creates OpenGL objects wrapped in owning handles, builds shader programs from one source for
 * desktop and ES contexts, and fills glyph and picture textures. The calls act on the current
 * context and its bindings: the texture makers leave their new texture bound, and the row upload
 * writes to whichever texture is bound. One compile-time format constant ties the storage of
 * coverage textures to the layout their uploads use.
 */
#include "gl_objects.h"

#include <vector>

#include "platform/engine/log.h"

namespace dh::gl {

// These wrappers give each delete call the void(GLuint) shape that Handle takes as its template
// argument.
void DeleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
void DeleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
void DeleteTexture(GLuint name) { glDeleteTextures(1, &name); }
void DeleteProgram(GLuint name) { glDeleteProgram(name); }
void DeleteFramebuffer(GLuint name) { glDeleteFramebuffers(1, &name); }

Buffer MakeBuffer() {
  GLuint name = 0;
  glGenBuffers(1, &name);
  return Buffer(name);
}

VertexArray MakeVertexArray() {
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  return VertexArray(name);
}

Texture MakeTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  return Texture(name);
}

Framebuffer MakeFramebuffer() {
  GLuint name = 0;
  glGenFramebuffers(1, &name);
  return Framebuffer(name);
}

#ifdef __EMSCRIPTEN__
bool IsEs() { return true; }
#else
// epoxy asks the current context, so one must be current before this or any shader build.
bool IsEs() { return !epoxy_is_desktop_gl(); }
#endif

void VertexAttribute(GLuint location, GLint components, GLenum type, GLsizei stride, size_t offset,
                     bool normalized) {
  glEnableVertexAttribArray(location);
  // The attribute keeps the array buffer bound at this moment. Whole numbers reach the shader as
  // floats: an unsigned byte 255 reads as 1.0 when normalized, otherwise as 255.0.
  glVertexAttribPointer(location, components, type, normalized ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

namespace {

// Returns 0 on failure, after logging. The prefix is passed as the first of two source strings
// because #version must come before everything else, so a body must not carry its own. ES fragment
// shaders have no default precision for floats or shadow samplers, hence the extra lines.
GLuint Compile(const std::string& name, GLenum stage, const char* body) {
  const char* prefix = IsEs() ? "#version 300 es\nprecision highp float;\n"
                                "precision highp sampler2DShadow;\n"
                              : "#version 330 core\n";
  const char* sources[] = {prefix, body};
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte keeps the text terminated even when the driver reports a log length of
    // 0.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    Log::Error("Shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + text.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program BuildProgram(const std::string& name, const char* vertexBody, const char* fragmentBody) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  // Both stages are compiled before this test, so errors in both are logged in one run.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return Program();
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; they go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    Log::Error("Shader program \"" + name + "\" does not link: " + text.data());
    glDeleteProgram(program);
    return Program();
  }
  return Program(program);
}

// OpenGL swizzles one red byte into white and alpha; WebGL 2 has no
// swizzles, so there each texel is a luminance and an alpha byte.
#ifdef __EMSCRIPTEN__
constexpr GLenum kCoverageFormat = GL_LUMINANCE_ALPHA;
#else
constexpr GLenum kCoverageFormat = GL_RED;
#endif

Texture MakeCoverageTexture(int size) {
  Texture texture = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.Name());
  // The red format has a sized internal format, while luminance-alpha uses the same unsized name
  // for both.
  const GLint internal = kCoverageFormat == GL_RED ? GL_R8 : static_cast<GLint>(kCoverageFormat);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, size, size, 0, kCoverageFormat, GL_UNSIGNED_BYTE,
               nullptr);
  // There are no mipmaps, and the default minifying filter needs them: without this the texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (kCoverageFormat == GL_RED) {
    // Red, green and blue read as one and alpha reads the stored byte, so 128 samples as about (1,
    // 1, 1, 0.5).
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    for (int i = 0; i < 4; ++i)
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
  }
  return texture;
}

void UploadCoverageRows(int width, int firstRow, int endRow, const unsigned char* rows) {
  // The default alignment of 4 would expect padding after rows whose width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int height = endRow - firstRow;
  if (kCoverageFormat == GL_RED) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, height, GL_RED, GL_UNSIGNED_BYTE, rows);
    return;
  }
  // Each pair starts as 255, 255 and only the second byte is replaced: coverage 0, 128 becomes
  // 255, 0, 255, 128.
  std::vector<unsigned char> pairs(static_cast<size_t>(width) * height * 2, 255);
  for (size_t i = 0; i < pairs.size() / 2; ++i) pairs[2 * i + 1] = rows[i];
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, height, kCoverageFormat, GL_UNSIGNED_BYTE,
                  pairs.data());
}

Texture MakeRgbaTexture(int width, int height, const unsigned char* pixels, bool smooth,
                        bool repeat) {
  Texture texture = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.Name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return texture;
}

}  // namespace dh::gl
