// Small OpenGL helpers of the window backends: shader programs built from one
// shared header, and a vertex buffer streamed anew each time it is filled.
//
// Shaders are written in the subset shared by GLSL 3.30 core and GLSL ES 3.00
// (WebGL2): explicit attribute locations, `in`/`out`, texture(), no uniform
// blocks, no dynamic indexing of sampler arrays. Only the first lines differ
// (ACCRETION_GLSL_HEADER, from GlApi.hpp).
#pragma once

#include "platform/gl/GlApi.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::gl {

// The draw calls of one frame; the renderers count each one they issue.
class DrawCounter {
 public:
  void count() { ++m_calls; }
  int calls() const { return m_calls; }
  void reset() { m_calls = 0; }

 private:
  int m_calls = 0;
};

// A linked program; deletes it when destroyed. Moves only.
//
// Building is two steps, so that a renderer can ask for all its programs
// before it waits for any: start() only hands the sources to the driver,
// which may compile and link them meanwhile (a browser does it in its GPU
// process, on several threads with KHR_parallel_shader_compile); finish()
// waits for the result, the first query of it.
class Program {
 public:
  Program() = default;
  ~Program();
  Program(Program&& other) noexcept;
  Program& operator=(Program&& other) noexcept;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles both stages with `defines` (e.g. "#define LIT\n") after the
  // shared header and links them, without waiting.
  void start(std::string_view name, std::string_view defines, std::string_view vertexSource,
             std::string_view fragmentSource);
  // False with the compiler's or linker's log in `error` (the program is
  // then gone); true once linked, and for a program already finished.
  bool finish(std::string& error);
  GLuint id() const { return m_id; }
  GLint uniform(const char* name) const { return glGetUniformLocation(m_id, name); }
  void use() const { glUseProgram(m_id); }

 private:
  void release();

  GLuint m_id = 0;
  // While started and not finished: its stages, kept for their logs.
  GLuint m_vertex = 0;
  GLuint m_fragment = 0;
  std::string m_name;
};

// One GL buffer whose whole contents are replaced by each upload. The storage
// is orphaned first, so a driver still reading the previous contents never
// stalls the upload; it only grows (doubling), so steady frames allocate nothing.
class StreamBuffer {
 public:
  explicit StreamBuffer(GLenum target = GL_ARRAY_BUFFER) : m_target(target) {}
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Starts a fill of `bytes` in total (binds the buffer).
  void begin(size_t bytes);
  // Copies `bytes` at `offset` of the current fill.
  void write(size_t offset, const void* data, size_t bytes);
  GLuint id() const { return m_id; }
  void bind() const { glBindBuffer(m_target, m_id); }

 private:
  GLenum m_target;
  GLuint m_id = 0;
  size_t m_capacity = 0;
};

}  // namespace platform::gl
