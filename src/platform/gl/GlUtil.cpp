// Shader compilation with the shared header, and the streamed buffer.
#include "platform/gl/GlUtil.hpp"

#include <utility>

namespace platform::gl {

namespace {

// Empty when the driver reports no log; otherwise the length is asked first so that the string can
// be sized before the driver fills it.
std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log;
}

// The three pieces go in with explicit lengths, since a string_view need not end in a null. The
// defines sit between header and source so that the source's #ifdef lines see them. The compile
// status is not asked here, because that would wait for the driver.
GLuint compile(GLenum stage, std::string_view defines, std::string_view source) {
  const char* parts[] = {ACCRETION_GLSL_HEADER, defines.empty() ? "" : defines.data(), source.data()};
  const GLint lengths[] = {static_cast<GLint>(std::string_view(ACCRETION_GLSL_HEADER).size()),
                           static_cast<GLint>(defines.size()), static_cast<GLint>(source.size())};
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 3, parts, lengths);
  glCompileShader(shader);
  return shader;
}

bool compiled(GLuint shader) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  return ok == GL_TRUE;
}

}  // namespace

Program::~Program() { release(); }

// The source is left with zero ids, so its destructor deletes nothing that now belongs to this
// object.
Program::Program(Program&& other) noexcept
    : m_id(std::exchange(other.m_id, 0)), m_vertex(std::exchange(other.m_vertex, 0)),
      m_fragment(std::exchange(other.m_fragment, 0)), m_name(std::move(other.m_name)) {}

Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    release();
    m_id = std::exchange(other.m_id, 0);
    m_vertex = std::exchange(other.m_vertex, 0);
    m_fragment = std::exchange(other.m_fragment, 0);
    m_name = std::move(other.m_name);
  }
  return *this;
}

// Each id is zeroed as it is deleted, so calling this again does nothing.
void Program::release() {
  for (GLuint* shader : {&m_vertex, &m_fragment}) {
    if (*shader) glDeleteShader(std::exchange(*shader, 0));
  }
  if (m_id) glDeleteProgram(std::exchange(m_id, 0));
}

void Program::start(std::string_view name, std::string_view defines, std::string_view vertexSource,
                    std::string_view fragmentSource) {
  // Starting again drops whatever program or stages this object still held.
  release();
  m_name = name;
  m_vertex = compile(GL_VERTEX_SHADER, defines, vertexSource);
  m_fragment = compile(GL_FRAGMENT_SHADER, defines, fragmentSource);
  m_id = glCreateProgram();
  glAttachShader(m_id, m_vertex);
  glAttachShader(m_id, m_fragment);
  glLinkProgram(m_id);
}

bool Program::finish(std::string& error) {
  // m_vertex marks the state: it is nonzero only between start() and the end of finish(). With it
  // zero, a remaining m_id means already linked.
  if (!m_vertex) {
    if (m_id) return true;
    error = "shader " + m_name + ": never started";
    return false;
  }
  GLint ok = GL_FALSE;
  glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) {
    // Linked: the stages are no longer needed.
    for (GLuint* shader : {&m_vertex, &m_fragment}) {
      glDetachShader(m_id, *shader);
      glDeleteShader(std::exchange(*shader, 0));
    }
    return true;
  }
  // Only a failure asks which step failed: each query waits on the driver.
  if (!compiled(m_vertex)) {
    error = "shader " + m_name + " (vertex): " + shaderLog(m_vertex);
  } else if (!compiled(m_fragment)) {
    error = "shader " + m_name + " (fragment): " + shaderLog(m_fragment);
  } else {
    GLint length = 0;
    glGetProgramiv(m_id, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(m_id, length, nullptr, log.data());
    error = "shader " + m_name + " (link): " + log;
  }
  // Must come after the logs are read, since it deletes the shaders and program that hold them.
  release();
  return false;
}

StreamBuffer::~StreamBuffer() {
  if (m_id) glDeleteBuffers(1, &m_id);
}

void StreamBuffer::begin(size_t bytes) {
  if (!m_id) glGenBuffers(1, &m_id);
  glBindBuffer(m_target, m_id);
  if (bytes > m_capacity) {
    // Doubles from 4096 until the fill fits: a first fill of 10000 bytes goes through 8192 to
    // 16384.
    size_t capacity = m_capacity ? m_capacity : 4096;
    while (capacity < bytes) capacity *= 2;
    m_capacity = capacity;
  }
  // Passing null gives the buffer fresh storage of undefined content, even when the capacity is
  // unchanged.
  glBufferData(m_target, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
}

// Writes to whatever buffer is bound to m_target, so nothing else may be bound there between
// begin() and this call, and offset plus bytes must stay within the size given to begin().
void StreamBuffer::write(size_t offset, const void* data, size_t bytes) {
  if (bytes == 0) return;
  glBufferSubData(m_target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace platform::gl
