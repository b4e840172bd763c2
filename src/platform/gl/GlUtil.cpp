// Shader compilation with the shared header, and the streamed buffer.
#include "platform/gl/GlUtil.hpp"

#include <utility>

namespace platform::gl {

namespace {

// Builds shader programs from source text and streams vertex data into a growing buffer.
// Program::build() compiles both stages, links them, and on any failure returns the driver's log
// in the error text with the partial GL objects deleted. Both classes own one GL name, where 0
// means none, and delete it in their destructors, so the context must outlive them. A StreamBuffer
// is filled by one begin() with the total size, followed by write() calls.
std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log;
}

GLuint compile(GLenum stage, std::string_view defines, std::string_view source, std::string& error) {
  // The header comes first because #version must precede all other shader text. Explicit lengths
  // are passed since a string_view need not end in a zero byte, and an empty one may hold a null
  // pointer.
  const char* parts[] = {ACCRETION_GLSL_HEADER, defines.empty() ? "" : defines.data(), source.data()};
  const GLint lengths[] = {static_cast<GLint>(std::string_view(ACCRETION_GLSL_HEADER).size()),
                           static_cast<GLint>(defines.size()), static_cast<GLint>(source.size())};
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 3, parts, lengths);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = shaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

Program::~Program() {
  if (m_id) glDeleteProgram(m_id);
}

// The source is left with 0, so only one object deletes the program.
Program::Program(Program&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}

Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    if (m_id) glDeleteProgram(m_id);
    m_id = std::exchange(other.m_id, 0);
  }
  return *this;
}

bool Program::build(std::string_view name, std::string_view defines, std::string_view vertexSource,
                    std::string_view fragmentSource, std::string& error) {
  std::string problem;
  const GLuint vertex = compile(GL_VERTEX_SHADER, defines, vertexSource, problem);
  if (!vertex) {
    error = "shader " + std::string(name) + " (vertex): " + problem;
    return false;
  }
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, defines, fragmentSource, problem);
  if (!fragment) {
    glDeleteShader(vertex);
    error = "shader " + std::string(name) + " (fragment): " + problem;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // GL keeps attached shaders alive until the program is deleted, so these calls only give up our
  // names.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
    glDeleteProgram(program);
    error = "shader " + std::string(name) + " (link): " + log;
    return false;
  }
  // The old program is replaced only after a successful link, so a failed build leaves it usable.
  // Uniform locations must be fetched again after a rebuild.
  if (m_id) glDeleteProgram(m_id);
  m_id = program;
  return true;
}

StreamBuffer::~StreamBuffer() {
  if (m_id) glDeleteBuffers(1, &m_id);
}

void StreamBuffer::begin(size_t bytes) {
  if (!m_id) glGenBuffers(1, &m_id);
  glBindBuffer(m_target, m_id);
  if (bytes > m_capacity) {
    // Starts at 4096 and doubles: 10,000 bytes give 16,384.
    size_t capacity = m_capacity ? m_capacity : 4096;
    while (capacity < bytes) capacity *= 2;
    m_capacity = capacity;
  }
  // Fresh storage on every fill leaves the contents undefined until written.
  glBufferData(m_target, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
}

// Writes to whatever buffer is bound to the target, so no other may be bound there since begin(),
// and offset plus bytes must stay within the size begun.
void StreamBuffer::write(size_t offset, const void* data, size_t bytes) {
  if (bytes == 0) return;
  glBufferSubData(m_target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace platform::gl
