// Interface quads: layout, images, text, clipping, batching and drawing.
#include "platform/gl/UiRenderer.hpp"

#include "platform/Application.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiAlignment.hpp"
#include "platform/gl/Shaders.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

namespace platform::gl {

namespace {

// Turns canvases into textured quads on the CPU and draws them in a few batched calls. Once a
// frame, prepare() rebuilds the vertex, batch and canvas lists, with addImage() and addText() both
// ending in addQuad(), and uploads the vertices. draw() only reads those lists, so it can run once
// per camera and once more with a null camera. compile() has to come before init(), and init()
// before the first prepare(). Quads stay in drawing order across batches, and each one carries a
// mode telling the shader where its colour comes from.
constexpr int32_t kModeColor = 0;
constexpr int32_t kModeAtlas = 1;
constexpr int32_t kModeImage = 2;

uint32_t packColor(Color c) {
  // Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 = 128. Red
  // goes into the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
  // a.
  const auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16) | (channel(c.a) << 24);
}

const void* byteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

UiRenderer::UiRenderer(GpuCache& cache, const Font& font, DrawCounter& draws)
    : m_cache(cache), m_draws(draws), m_font(font), m_atlas(font) {
  // The installed function holds a reference to the font, so the font has to outlive this
  // renderer; the destructor takes the function out again.
  Text::setMeasure([&font](std::string_view text, float size) { return font.measure(text, size); });
  // Layouts made with the default measure are stale now.
  RectTransform::markLayoutChanged();
}

UiRenderer::~UiRenderer() {
  Text::setMeasure({});
  RectTransform::markLayoutChanged();
  glDeleteVertexArrays(1, &m_vao);
  glDeleteBuffers(1, &m_indexBuffer);
}

void UiRenderer::compile() {
  m_atlasOnly.program.start("ui", "", shaders::kUiVertex, shaders::kUiFragment);
  m_withImage.program.start("ui image", "#define IMAGE\n", shaders::kUiVertex, shaders::kUiFragment);
}

bool UiRenderer::init(std::string& error) {
  for (UiProgram* target : {&m_atlasOnly, &m_withImage}) {
    if (!target->program.finish(error)) return false;
    target->screen = target->program.uniform("uScreen");
    // glUniform1i writes to the program in use, so use() has to come first. The texture units set
    // here are the ones draw() binds to.
    target->program.use();
    glUniform1i(target->program.uniform("uAtlas"), 0);
    glUniform1i(target->program.uniform("uImage"), 1);
  }
  glGenVertexArrays(1, &m_vao);
  glBindVertexArray(m_vao);
  for (GLuint location = 0; location < 4; ++location) glEnableVertexAttribArray(location);
  glGenBuffers(1, &m_indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
  glBindVertexArray(0);
  return true;
}

void UiRenderer::prepare(Application& app, glm::ivec2 screen, std::span<const Camera* const> drawnCameras) {
  m_screen = screen;
  m_atlas.beginFrame();
  m_vertices.clear();
  m_batches.clear();
  m_canvasDraws.clear();
  canvasesTopFirst(app, m_canvases);
  // Bottom first: the reverse of the hit-test order.
  for (auto it = m_canvases.rbegin(); it != m_canvases.rend(); ++it) {
    Canvas& canvas = **it;
    canvas.updateLayout();
    canvas.collectDrawItems(m_items);
    if (m_items.empty()) continue;
    const Camera* anchor = canvas.camera.get();
    // A canvas tied to a camera that is not drawn this frame would never be matched in draw(), so
    // it moves to the group drawn for nullptr.
    if (anchor && std::find(drawnCameras.begin(), drawnCameras.end(), anchor) == drawnCameras.end()) anchor = nullptr;
    CanvasDraw draw;
    draw.after = anchor;
    draw.firstBatch = static_cast<uint32_t>(m_batches.size());
    // Each canvas opens its own batch, since canvases may be drawn after different cameras. This
    // also guarantees that m_batches.back() exists for useImage() and addQuad(). The batch may
    // stay empty; draw() skips those.
    m_batches.push_back({static_cast<uint32_t>(m_vertices.size() / 4), 0, 0});
    for (const UiDrawItem& item : m_items) {
      if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
        addImage(*image, item);
      } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
        addText(*text, item);
      }
    }
    draw.batchCount = static_cast<uint32_t>(m_batches.size()) - draw.firstBatch;
    m_canvasDraws.push_back(draw);
  }
  const size_t quads = m_vertices.size() / 4;
  if (quads == 0) return;
  glBindVertexArray(m_vao);
  // The indices depend only on a quad's number, so the buffer is rebuilt just when it is too
  // small. It grows by doubling: 3000 quads on the first frame take 1024, 2048, then 4096.
  if (quads > m_indexQuads) {
    size_t capacity = std::max<size_t>(m_indexQuads * 2, 1024);
    while (capacity < quads) capacity *= 2;
    m_indices.resize(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
      const auto v = static_cast<uint32_t>(q * 4);
      const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(quad, quad + 6, m_indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(uint32_t)),
                 m_indices.data(), GL_STATIC_DRAW);
    m_indexQuads = capacity;
  }
  m_vertexBuffer.begin(m_vertices.size() * sizeof(Vertex));
  m_vertexBuffer.write(0, m_vertices.data(), m_vertices.size() * sizeof(Vertex));
  constexpr GLsizei stride = sizeof(Vertex);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(Vertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(Vertex, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offsetof(Vertex, color)));
  glVertexAttribIPointer(3, 1, GL_INT, stride, byteOffset(offsetof(Vertex, mode)));
  glBindVertexArray(0);
}

void UiRenderer::draw(const Camera* camera) {
  bool stateSet = false;
  const UiProgram* bound = nullptr;
  for (const CanvasDraw& canvas : m_canvasDraws) {
    if (canvas.after != camera) continue;
    if (!stateSet) {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      // Alpha falls where the interface covers, so the frame's edge
      // smoothing leaves text and panels as drawn.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
      glViewport(0, 0, m_screen.x, m_screen.y);
      glDisable(GL_SCISSOR_TEST);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, m_atlas.texture());
      glBindVertexArray(m_vao);
      stateSet = true;
    }
    for (uint32_t b = canvas.firstBatch; b < canvas.firstBatch + canvas.batchCount; ++b) {
      const Batch& batch = m_batches[b];
      if (batch.quadCount == 0) continue;
      const UiProgram& program = batch.image ? m_withImage : m_atlasOnly;
      if (&program != bound) {
        program.program.use();
        glUniform2f(program.screen, static_cast<float>(m_screen.x), static_cast<float>(m_screen.y));
        bound = &program;
      }
      if (batch.image) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, batch.image);
      }
      m_draws.count();
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                     byteOffset(batch.firstQuad * 6 * sizeof(uint32_t)));
    }
  }
  if (stateSet) {
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }
}

void UiRenderer::useImage(GLuint texture) {
  Batch& batch = m_batches.back();
  // A batch without an image so far takes this one over, earlier quads included, as each quad has
  // its own mode. Images A, A, B, A give three batches, since going back to the first would change
  // the drawing order.
  if (batch.image == 0) {
    batch.image = texture;
  } else if (batch.image != texture) {
    m_batches.push_back({static_cast<uint32_t>(m_vertices.size() / 4), 0, texture});
  }
}

void UiRenderer::addQuad(Rect rect, Vec2 uvMin, Vec2 uvMax, uint32_t color, int32_t mode, const UiDrawItem& item) {
  Vec2 low = rect.min();
  Vec2 high = rect.max();
  if (item.clipped) {
    // Clip the corners and move the texture coordinates with them.
    const Vec2 clipLow = glm::max(low, item.clip.min());
    const Vec2 clipHigh = glm::min(high, item.clip.max());
    // Leaving when nothing remains also keeps the divisions below from dividing by zero: a
    // non-empty overlap means the quad has width and height.
    if (clipLow.x >= clipHigh.x || clipLow.y >= clipHigh.y) return;
    const Vec2 size = high - low;
    const Vec2 uvSize = uvMax - uvMin;
    // The kept part of the side picks the kept part of the texture: a quad from 0 to 100 clipped
    // to 25 to 75 reads 0.25 to 0.75 of its range.
    const Vec2 newMin = uvMin + (clipLow - low) / size * uvSize;
    const Vec2 newMax = uvMin + (clipHigh - low) / size * uvSize;
    low = clipLow;
    high = clipHigh;
    uvMin = newMin;
    uvMax = newMax;
  }
  if (low.x >= high.x || low.y >= high.y) return;
  m_vertices.push_back({{low.x, low.y}, {uvMin.x, uvMin.y}, color, mode});
  m_vertices.push_back({{high.x, low.y}, {uvMax.x, uvMin.y}, color, mode});
  m_vertices.push_back({{high.x, high.y}, {uvMax.x, uvMax.y}, color, mode});
  m_vertices.push_back({{low.x, high.y}, {uvMin.x, uvMax.y}, color, mode});
  ++m_batches.back().quadCount;
}

void UiRenderer::addImage(const Image& image, const UiDrawItem& item) {
  const uint32_t color = packColor(item.color);
  const Rect rect = image.drawRect(item.rect);
  if (!image.texture || image.texture->width <= 0 || image.texture->height <= 0) {
    addQuad(rect, {0, 0}, {1, 1}, color, kModeColor, item);
    return;
  }
  // Nine slices: borders keep their size in pixels (shrunk together when the
  // rectangle is smaller than both borders), the middle stretches.
  const bool sliced = image.type == ImageType::Sliced;
  const Vec2 texture(static_cast<float>(image.texture->width), static_cast<float>(image.texture->height));
  // The cuts as fractions of the texture, with border x, y, z, w as left, bottom, right, top: a
  // 64-pixel-wide image with side borders of 16 is cut at 0, 0.25, 0.75 and 1.
  const float us[4] = {0.0f, image.border.x / texture.x, 1.0f - image.border.z / texture.x, 1.0f};
  const float vs[4] = {0.0f, image.border.y / texture.y, 1.0f - image.border.w / texture.y, 1.0f};
  // Borders wider than the image read beyond its edge, which only its own
  // texture clamps.
  const bool withinImage = !sliced || (us[1] <= us[2] && vs[1] <= vs[2] && us[1] >= 0.0f && vs[1] >= 0.0f &&
                                       us[2] <= 1.0f && vs[2] <= 1.0f);
  // Image coordinates to the texture read: the atlas's box, or the image's own texture.
  int32_t mode = kModeAtlas;
  Vec2 uvOffset{0.0f}, uvScale{1.0f};
  if (const AtlasImage* placed = withinImage ? m_atlas.image(*image.texture) : nullptr) {
    constexpr float texel = 1.0f / static_cast<float>(UiAtlas::kSize);
    uvOffset = Vec2(static_cast<float>(placed->x), static_cast<float>(placed->y)) * texel;
    uvScale = Vec2(static_cast<float>(placed->width), static_cast<float>(placed->height)) * texel;
  } else {
    mode = kModeImage;
    // This comes before any addQuad() call, which counts into the last batch; otherwise the quads
    // could be drawn with another image.
    useImage(m_cache.texture(image.texture).id);
  }
  const auto uv = [&](float u, float v) { return uvOffset + Vec2(u, v) * uvScale; };
  if (!sliced) {
    addQuad(rect, uv(0, 0), uv(1, 1), color, mode, item);
    return;
  }
  Vec4 border = image.border * Vec4(item.pixelsPerUnit.x, item.pixelsPerUnit.y, item.pixelsPerUnit.x, item.pixelsPerUnit.y);
  // Borders of 16 at 2 pixels per unit are 32 each, 64 together; in a 48-pixel-wide rectangle the
  // fit is 48 / 64 = 0.75, so they become 24 each and the middle column has no width.
  const float fitX = border.x + border.z > rect.width ? rect.width / (border.x + border.z) : 1.0f;
  const float fitY = border.y + border.w > rect.height ? rect.height / (border.y + border.w) : 1.0f;
  border *= Vec4(fitX, fitY, fitX, fitY);
  const float xs[4] = {rect.x, rect.x + border.x, rect.x + rect.width - border.z, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + border.y, rect.y + rect.height - border.w, rect.y + rect.height};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Rect slice{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      addQuad(slice, uv(us[column], vs[row]), uv(us[column + 1], vs[row + 1]), color, mode, item);
    }
  }
}

// Fills m_lines with byte ranges of the text; width is in canvas units, as are the measured words.
// With a width of 10, a space of 1 and three words of 4, the first two take 9 and the third would
// make 14, so it starts a second line.
void UiRenderer::wrapLines(const Text& text, float width) {
  m_lines.clear();
  const std::string_view all = text.text();
  const float space = Text::measure(" ", text.fontSize());
  size_t start = 0;
  while (true) {
    const size_t newline = all.find('\n', start);
    const size_t lineEnd = newline == std::string_view::npos ? all.size() : newline;
    if (!text.wrap()) {
      m_lines.push_back({start, lineEnd});
    } else {
      // The greedy fill of Text::lineCount, remembering where each line starts and ends.
      float used = -1.0f;
      // A negative used means that the line has no word yet. A blank line keeps this empty range,
      // so it still takes up its height in addText().
      Line line{start, start};
      size_t word = start;
      while (word <= lineEnd) {
        const size_t wordEnd = std::min(all.find(' ', word), lineEnd);
        const std::string_view piece = all.substr(word, wordEnd - word);
        const size_t wordStart = word;
        word = wordEnd + 1;
        if (piece.empty()) continue;
        const float wordWidth = Text::measure(piece, text.fontSize());
        // The first word is taken whatever its width, so a word wider than the line stands alone
        // and sticks out instead of being split.
        if (used < 0.0f) {
          used = wordWidth;
          line = {wordStart, wordEnd};
        } else if (used + space + wordWidth <= width) {
          used += space + wordWidth;
          line.end = wordEnd;
        } else {
          m_lines.push_back(line);
          used = wordWidth;
          line = {wordStart, wordEnd};
        }
      }
      m_lines.push_back(line);
    }
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
}

void UiRenderer::addText(const Text& text, const UiDrawItem& item) {
  const float pixelSize = text.fontSize() * item.pixelsPerUnit.y;
  if (text.text().empty() || pixelSize < 1.0f || item.pixelsPerUnit.x <= 0.0f) return;
  const int rasterSize = static_cast<int>(std::lround(pixelSize));
  wrapLines(text, item.rect.width / item.pixelsPerUnit.x);
  const uint32_t color = packColor(item.color);
  const Rect& rect = item.rect;
  const Vec2 fraction = alignmentFraction(text.alignment);
  const float lineHeight = text.fontSize() * Text::kLineSpacing * item.pixelsPerUnit.y;
  const float blockHeight = lineHeight * static_cast<float>(m_lines.size());
  // A fraction of 1 puts the block at the top, 0 at the bottom. A rectangle from 100 to 160 with a
  // block of 40 and a fraction of 0.5 gives 160 - 20 * 0.5 = 150.
  const float top = rect.y + rect.height - (rect.height - blockHeight) * fraction.y;
  // The glyph box (ascent to descent) sits in the middle of each line.
  const float glyphHeight = (m_font.ascent() - m_font.descent()) * pixelSize;
  // With ascent 0.8, descent -0.2, size 20 and line height 24, the box is 20 high, 2 stay free
  // above it, and the baseline lies 2 + 16 = 18 below the line's top.
  const float baselineFromTop = (lineHeight - glyphHeight) * 0.5f + m_font.ascent() * pixelSize;
  const std::string_view all = text.text();
  constexpr float texel = 1.0f / static_cast<float>(UiAtlas::kSize);
  for (size_t k = 0; k < m_lines.size(); ++k) {
    const std::string_view line = all.substr(m_lines[k].begin, m_lines[k].end - m_lines[k].begin);
    if (line.empty()) continue;
    const float width = m_font.measure(line, pixelSize);
    float pen = std::round(rect.x + (rect.width - width) * fraction.x);
    const float baseline = std::round(top - static_cast<float>(k) * lineHeight - baselineFromTop);
    size_t offset = 0;
    uint32_t code = nextCodePoint(line, offset);
    while (true) {
      const bool last = offset >= line.size();
      // One code point is read ahead because the advance takes the following one too; 0 stands for
      // the end of the line.
      const uint32_t next = last ? 0 : nextCodePoint(line, offset);
      const Glyph& glyph = m_atlas.glyph(code, rasterSize);
      if (glyph.drawable) {
        // Only the drawn position is rounded; pen keeps its fraction, so errors do not add up.
        // Advances of 7.4 from 0 put glyphs at 0, 7 and 15.
        const float x = std::round(pen) + static_cast<float>(glyph.left);
        const float yTop = baseline - static_cast<float>(glyph.top);
        const float yBottom = yTop - static_cast<float>(glyph.height);
        const Rect quad{x, yBottom, static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
        // Atlas rows run down from the glyph's top.
        const Vec2 uvTopLeft{static_cast<float>(glyph.atlasX) * texel, static_cast<float>(glyph.atlasY) * texel};
        const Vec2 uvBottomRight{static_cast<float>(glyph.atlasX + glyph.width) * texel,
                                 static_cast<float>(glyph.atlasY + glyph.height) * texel};
        // The quad's low corner is its bottom, which is the glyph's last atlas row, so the two v
        // values go in swapped.
        addQuad(quad, {uvTopLeft.x, uvBottomRight.y}, {uvBottomRight.x, uvTopLeft.y}, color, kModeAtlas, item);
      }
      pen += m_font.advance(code, next, pixelSize);
      if (last) break;
      code = next;
    }
  }
}

}  // namespace platform::gl
