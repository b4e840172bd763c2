// Screen-space canvases: images (plain, textured, preserving aspect or
// nine-sliced) and texts, in each canvas's draw order, over the world.
//
// prepare() lays every root canvas out (Canvas::updateLayout), walks its draw
// items and turns them into quads in one vertex buffer for the whole frame;
// draw() then issues the canvases that belong after a given camera. A canvas
// whose `camera` is drawn this frame goes right after that camera; any other
// goes after every camera. Canvases go in increasing sortingOrder (equal
// orders in registration order).
//
// Batching: glyphs of every size and the small interface images share one
// atlas (UiAtlas.hpp), and a draw holds one other image texture besides it,
// so a draw ends only when a second such image is needed. A draw without one
// uses the shader variant that reads the atlas alone. Masks clip on the CPU (quads are axis-aligned, so clipping the
// corners and their texture coordinates is exact), which never breaks a batch.
//
// Text follows the Text component: font size in canvas units times the
// element's pixels per unit, lines kLineSpacing font sizes apart, greedy
// wrapping at spaces exactly as Text::lineCount counts lines, and the
// alignment inside the rectangle. The backend's font is installed as the
// Text measure while this renderer exists.
#pragma once

#include "platform/ui/Canvas.hpp"
#include "platform/math/Math.hpp"
#include "platform/math/Rect.hpp"
#include "platform/gl/Font.hpp"
#include "platform/gl/GlUtil.hpp"
#include "platform/gl/GpuCache.hpp"
#include "platform/gl/UiAtlas.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Application;
class Camera;
class Image;
class Text;
}  // namespace platform

namespace platform::gl {

class UiRenderer {
 public:
  UiRenderer(GpuCache& cache, const Font& font, DrawCounter& draws);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Hands the programs' sources to the driver (see Program); init() waits for them.
  void compile();
  bool init(std::string& error);
  // Lays out and gathers every canvas; `drawnCameras` are the cameras drawn
  // this frame (a canvas tied to another camera goes after all of them).
  void prepare(Application& app, glm::ivec2 screen, std::span<const Camera* const> drawnCameras);
  // Draws the canvases that go after `camera` (nullptr: after every camera).
  void draw(const Camera* camera);

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    uint32_t color = 0;  // RGBA8
    int32_t mode = 0;    // see the UI shader
  };
  struct Batch {
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    GLuint image = 0;  // the draw's own image texture, 0: none
  };
  struct UiProgram {
    Program program;
    GLint screen = -1;
  };
  struct CanvasDraw {
    const Camera* after = nullptr;
    uint32_t firstBatch = 0;
    uint32_t batchCount = 0;
  };
  struct Line {
    size_t begin = 0, end = 0;  // bytes of the text
  };

  void addImage(const Image& image, const UiDrawItem& item);
  void addText(const Text& text, const UiDrawItem& item);
  // Makes `texture` the current batch's own image, opening a new batch when
  // that already has another.
  void useImage(GLuint texture);
  void addQuad(Rect rect, Vec2 uvMin, Vec2 uvMax, uint32_t color, int32_t mode, const UiDrawItem& item);
  void wrapLines(const Text& text, float width);

  GpuCache& m_cache;
  DrawCounter& m_draws;
  const Font& m_font;
  UiAtlas m_atlas;
  UiProgram m_atlasOnly;  // colours and atlas texels
  UiProgram m_withImage;  // and one image texture
  GLuint m_vao = 0;
  GLuint m_indexBuffer = 0;
  size_t m_indexQuads = 0;  // quads the index buffer covers
  StreamBuffer m_vertexBuffer;
  glm::ivec2 m_screen{0};

  std::vector<Canvas*> m_canvases;
  std::vector<UiDrawItem> m_items;
  std::vector<Vertex> m_vertices;
  std::vector<Batch> m_batches;
  std::vector<CanvasDraw> m_canvasDraws;
  std::vector<Line> m_lines;
  std::vector<uint32_t> m_indices;
};

}  // namespace platform::gl
