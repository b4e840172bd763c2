// Mesh and texture uploads keyed by id, with their release once the source is gone.
#include "platform/gl/GpuCache.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <cstring>

namespace platform::gl {

namespace {

// Turns CPU meshes and textures into GL objects on the first request and hands the same objects
// back on later ones. Lookups go by source id: a miss runs the matching upload and stores the
// result beside a weak pointer, which sweep() later checks before deleting the GL names and the
// entry. Requests that cannot be uploaded get a null mesh or the white texture made in the
// constructor. Construction, uploads, sweeps and destruction call GL, so they need a current
// context.
Color averageColor(const Texture& texture) {
  double r = 0, g = 0, b = 0, a = 0;
  const size_t count = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &texture.pixels[i * 4];
    const double alpha = p[3];
    // Weighting by alpha keeps the colour stored under transparent pixels out of the mean.
    r += p[0] * alpha;
    g += p[1] * alpha;
    b += p[2] * alpha;
    a += alpha;
  }
  // With no visible pixel there is no weight to divide by, so the result is transparent black.
  if (a <= 0.0) return Color(0.0f);
  // One opaque red pixel beside one clear pixel gives r = 255 * 255 and a = 255: red comes out as
  // 1.0, while alpha, averaged over both pixels, is 0.5.
  return {static_cast<float>(r / a / 255.0), static_cast<float>(g / a / 255.0), static_cast<float>(b / a / 255.0),
          static_cast<float>(a / static_cast<double>(count) / 255.0)};
}

// The byte count must match exactly because upload() and averageColor() index the pixels from
// width and height alone; a 2 by 2 texture needs 16 bytes.
bool wellFormed(const Texture& texture) {
  return texture.width > 0 && texture.height > 0 &&
         texture.pixels.size() == static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
}

}  // namespace

GpuCache::GpuCache(std::span<const GLuint> instanceLocations)
    : m_instanceLocations(instanceLocations.begin(), instanceLocations.end()) {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m_white.id);
  glBindTexture(GL_TEXTURE_2D, m_white.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  m_white.average = Color(1.0f);
}

GpuCache::~GpuCache() {
  for (auto& [id, entry] : m_meshes) release(entry.gpu);
  for (auto& [id, entry] : m_textures) glDeleteTextures(1, &entry.gpu.id);
  glDeleteTextures(1, &m_white.id);
}

const GpuMesh* GpuCache::mesh(const MeshPtr& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
  auto found = m_meshes.find(mesh->id);
  // Adding other entries does not move this one, so the returned pointer holds until sweep()
  // erases the entry.
  if (found != m_meshes.end()) return &found->second.gpu;
  auto [it, inserted] = m_meshes.emplace(mesh->id, MeshEntry{upload(*mesh), mesh});
  return &it->second.gpu;
}

const GpuTexture& GpuCache::texture(const TexturePtr& texture) {
  if (!texture || !wellFormed(*texture)) return m_white;
  auto found = m_textures.find(texture->id);
  if (found != m_textures.end()) return found->second.gpu;
  auto [it, inserted] = m_textures.emplace(texture->id, TextureEntry{upload(*texture), texture});
  return it->second.gpu;
}

void GpuCache::sweep() {
  for (auto it = m_meshes.begin(); it != m_meshes.end();) {
    if (it->second.source.expired()) {
      // The GL names live in the entry, so they are deleted before erase() destroys it.
      release(it->second.gpu);
      it = m_meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.gpu.id);
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

GpuMesh GpuCache::upload(const Mesh& mesh) const {
  GpuMesh gpu;
  Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  double squares = 0.0;
  for (const Vertex& vertex : mesh.vertices) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
    squares += glm::dot(vertex.position, vertex.position);
  }
  const Vec3 extent = high - low;
  const float largest = std::max({extent.x, extent.y, extent.z});
  const float smallest = std::min({extent.x, extent.y, extent.z});
  // low + high is twice the box's centre, so the last test lets the centre lie up to a tenth of
  // the largest extent from the origin. Centred on the origin, a 2 by 1 by 1 box passes and a 2 by
  // 1 by 0.9 box fails.
  gpu.compact = largest > 0.0f && smallest >= 0.5f * largest && glm::length(low + high) <= 0.2f * largest;
  // mesh() turns away meshes without vertices, so the divisor is not zero.
  gpu.meanRadius = static_cast<float>(std::sqrt(squares / static_cast<double>(mesh.vertices.size())));
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(kPosition);
  // The pointer call records the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex
  // buffer has to be bound first.
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  for (GLuint location : m_instanceLocations) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  glGenBuffers(1, &gpu.indexBuffer);
  // The vertex array remembers its index buffer, so this binding must happen while the vertex
  // array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
  glBindVertexArray(0);
  return gpu;
}

GpuTexture GpuCache::upload(const Texture& texture) {
  const size_t row = static_cast<size_t>(texture.width) * 4;
  m_flipped.resize(texture.pixels.size());
  for (int y = 0; y < texture.height; ++y) {
    // Of three rows, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    std::memcpy(&m_flipped[static_cast<size_t>(texture.height - 1 - y) * row],
                &texture.pixels[static_cast<size_t>(y) * row], row);
  }
  GpuTexture gpu;
  gpu.average = averageColor(texture);
  glGenTextures(1, &gpu.id);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               m_flipped.data());
  const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (texture.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // GL's default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return gpu;
}

void GpuCache::release(GpuMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vertexBuffer);
  glDeleteBuffers(1, &mesh.indexBuffer);
}

}  // namespace platform::gl
