// GPU copies of the runtime's meshes and textures: uploaded the first time an
// id is seen, reused every frame after, and freed once the CPU object they
// came from is gone (checked by sweep(), a few times a second).
//
// Textures are uploaded with their rows flipped, so that texture coordinate
// v = 0 is the bottom row as on the CPU side (Texture::sample) and as in
// every render target. Each entry also keeps the texture's average colour,
// which glows and rims are tinted with.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"

#include "platform/gl/GlApi.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform::gl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  // A compact solid (a lump about its origin, not flat nor long) reads as a
  // round blob when a few pixels wide; meanRadius is its root mean square
  // vertex distance from the origin.
  bool compact = false;
  float meanRadius = 0.0f;
};

struct GpuTexture {
  GLuint id = 0;
  Color average{1.0f};  // alpha-weighted mean of the pixels
};

class GpuCache {
 public:
  // Every mesh vertex array gets the attribute locations `instanceLocations`
  // enabled with a divisor of one; their pointers are set per draw.
  explicit GpuCache(std::span<const GLuint> instanceLocations);
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Vertex attributes of every mesh vertex array: position, normal, uv.
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kNormal = 1;
  static constexpr GLuint kUv = 2;

  // The upload of `mesh`; nullptr for a missing or empty mesh.
  const GpuMesh* mesh(const MeshPtr& mesh);
  // The upload of `texture`; the white texture for a missing or malformed one.
  const GpuTexture& texture(const TexturePtr& texture);
  const GpuTexture& white() const { return m_white; }
  // Frees the uploads whose source mesh or texture no longer exists.
  void sweep();

  size_t meshCount() const { return m_meshes.size(); }
  size_t textureCount() const { return m_textures.size(); }

 private:
  struct MeshEntry {
    GpuMesh gpu;
    std::weak_ptr<const Mesh> source;
  };
  struct TextureEntry {
    GpuTexture gpu;
    std::weak_ptr<const Texture> source;
  };

  GpuMesh upload(const Mesh& mesh) const;
  GpuTexture upload(const Texture& texture);
  static void release(GpuMesh& mesh);

  std::vector<GLuint> m_instanceLocations;
  std::unordered_map<uint64_t, MeshEntry> m_meshes;
  std::unordered_map<uint64_t, TextureEntry> m_textures;
  std::vector<uint8_t> m_flipped;  // scratch for row flipping, kept between uploads
  GpuTexture m_white;
};

}  // namespace platform::gl
