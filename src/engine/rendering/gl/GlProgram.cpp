/*
 * Builds a GL program from two shader bodies: each stage is compiled from a common prelude, the
 * variant lines and its body, then both are linked. A failure at any step ends the build with the
 * driver's log in error.
 */
#include "engine/rendering/gl/GlProgram.h"

#include <GL/glcorearb.h>

#include <vector>

#include "engine/rendering/gl/GlShaderSources.h"

namespace engine::gl {
namespace {

// Returns 0 with the compiler's text in log on failure. The variant goes in ahead of the body so
// that its defines are already in force when the body is read.
GLuint Compile(GLenum stage, std::string_view body, bool gles, std::string_view variant, std::string& log) {
  std::string source = Prelude(gles);
  source += variant;
  if (stage == GL_FRAGMENT_SHADER) source += kFragmentOutput;
  source += body;
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero. With no log it is 0, and the one zeroed
    // char still makes an empty string.
    std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
    log = buffer.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (m_id) glDeleteProgram(m_id);
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles,
                      std::string& error, std::string_view variant) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, variant, log);
  if (!vs) {
    error = "the " + std::string(name) + " vertex shader did not compile: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, variant, log);
  if (!fs) {
    glDeleteShader(vs);
    error = "the " + std::string(name) + " fragment shader did not compile: " + log;
    return false;
  }
  m_id = glCreateProgram();
  glAttachShader(m_id, vs);
  glAttachShader(m_id, fs);
  glLinkProgram(m_id);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buffer[1024] = {};
    glGetProgramInfoLog(m_id, sizeof buffer, nullptr, buffer);
    error = "the " + std::string(name) + " shaders did not link: " + buffer;
    return false;
  }
  return true;
}

int GlProgram::Uniform(const char* name) const {
  return glGetUniformLocation(m_id, name);
}

}  // namespace engine::gl
