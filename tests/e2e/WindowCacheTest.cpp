// The window backend's GPU copies of meshes and textures: one upload per id,
// reused while the source lives, freed once it is gone; malformed textures
// fall back to white. Needs an OpenGL context (SDL's offscreen driver).
#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"
#include "platform/gl/GpuCache.hpp"
#include "platform/gl/WorldRenderer.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <memory>

namespace platform::gl {
namespace {

// Gives each test its own window, context and cache. The cache issues OpenGL calls, so it is made
// after the context and must be gone before the context is.
class WindowCacheTest : public testing::Test {
 protected:
  // A skip returns from here at once, but GoogleTest still calls TearDown, so the members start as
  // null and may stay so.
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // SDL and the driver leave a few blocks behind, as in any SDL program
#endif
    // The last argument 0 keeps a driver that is already set in the environment; offscreen is only
    // the default.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    m_window = SDL_CreateWindow("cache", 0, 0, 16, 16, SDL_WINDOW_OPENGL);
    if (m_window) m_context = SDL_GL_CreateContext(m_window);
    // Covers both failures: without a window no context is tried, and m_context stays null.
    if (!m_context) GTEST_SKIP() << "no OpenGL 3.3 context: " << SDL_GetError();
    m_cache = std::make_unique<GpuCache>(WorldRenderer::kInstanceLocations);
  }
  void TearDown() override {
    // Goes first because freeing GPU objects needs the context that made them.
    m_cache.reset();
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
#if defined(__SANITIZE_ADDRESS__)
    // Balances the disable in SetUp, which runs before any skip, so the calls pair up for skipped
    // tests as well.
    __lsan_enable();
#endif
  }

  SDL_Window* m_window = nullptr;
  SDL_GLContext m_context = nullptr;
  std::unique_ptr<GpuCache> m_cache;
};

TEST_F(WindowCacheTest, AMeshIsUploadedOncePerIdAndFreedWhenItIsGone) {
  MeshPtr sphere = meshes::uvSphere(8, 4);
  const GpuMesh* first = m_cache->mesh(sphere);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(m_cache->mesh(sphere), first) << "the same id reuses its upload";
  EXPECT_EQ(first->indexCount, static_cast<GLsizei>(sphere->indices.size()));
  MeshPtr other = meshes::uvSphere(8, 4);
  EXPECT_NE(m_cache->mesh(other), first) << "equal contents, another id";
  EXPECT_EQ(m_cache->meshCount(), 2u);
  EXPECT_EQ(m_cache->mesh(std::make_shared<Mesh>()), nullptr) << "an empty mesh draws nothing";
  EXPECT_EQ(m_cache->mesh(nullptr), nullptr);

  // Dropping the last reference outside the cache must be enough for sweep to free the copy, so
  // the cache may not keep a mesh alive itself. The surviving entry must also keep its address, as
  // the pointer comparison below shows.
  other.reset();
  m_cache->sweep();
  EXPECT_EQ(m_cache->meshCount(), 1u);
  EXPECT_EQ(m_cache->mesh(sphere), first) << "the live one stays";
}

TEST_F(WindowCacheTest, MeshesKnowWhetherTheyAreCompactSolids) {
  struct Case {
    const char* name;
    MeshPtr mesh;
    bool compact;
  };
  const Case cases[] = {
      {"sphere", meshes::uvSphere(), true},
      {"rock", meshes::rock(11), true},
      {"quad", meshes::quad(), false},
      {"ring", meshes::ring(0.55f, 1.0f), false},
  };
  for (const Case& c : cases) {
    const GpuMesh* gpu = m_cache->mesh(c.mesh);
    ASSERT_NE(gpu, nullptr) << c.name;
    EXPECT_EQ(gpu->compact, c.compact) << c.name;
  }
  // The cases array still holds the sphere, so this finds the copy uploaded in the loop.
  EXPECT_NEAR(m_cache->mesh(cases[0].mesh)->meanRadius, 0.5f, 1e-4f);
}

TEST_F(WindowCacheTest, TexturesAreUploadedOnceWithTheirAverageAndBadOnesAreWhite) {
  // Columns 0 and 1 are red and 2 and 3 blue, so 4 of the 8 texels are red and both averages come
  // to 4 / 8 = 0.5.
  const TexturePtr halves = makeTexture("halves", 4, 2, [](int x, int) {
    return x < 2 ? Color(1.0f, 0.0f, 0.0f, 1.0f) : Color(0.0f, 0.0f, 1.0f, 1.0f);
  });
  const GpuTexture& first = m_cache->texture(halves);
  EXPECT_EQ(&m_cache->texture(halves), &first);
  EXPECT_NEAR(first.average.r, 0.5f, 1e-3f);
  EXPECT_NEAR(first.average.b, 0.5f, 1e-3f);

  auto broken = std::make_shared<Texture>();
  broken->width = 4;
  broken->height = 4;
  broken->pixels.resize(3);  // far too few
  EXPECT_EQ(&m_cache->texture(broken), &m_cache->white());
  EXPECT_EQ(&m_cache->texture(nullptr), &m_cache->white());
  // Only the valid texture counts: the malformed one and the null one share the white fallback and
  // add no entry, nor is white itself counted.
  EXPECT_EQ(m_cache->textureCount(), 1u);
}

}  // namespace
}  // namespace platform::gl
