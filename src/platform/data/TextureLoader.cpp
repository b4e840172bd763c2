// Image files through stb_image, with stb_image_resize for the downscale.
#include "platform/data/TextureLoader.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Turns an image file into a Texture in three stages: read the whole file, decode it from memory
// to RGBA, then copy the pixels or scale them down. The decoder's buffer is freed through a
// unique_ptr on each way out. A stage that fails writes its own reason to error and returns null,
// so a half-filled texture is never handed back.
struct StbImageFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

bool readFile(const std::string& path, std::vector<unsigned char>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

TexturePtr loadTexture(const std::string& path, std::string& error, const TextureLoadOptions& options) {
  // Reading the bytes ourselves tells "cannot read" apart from "not an image".
  std::vector<unsigned char> bytes;
  if (!readFile(path, bytes)) {
    error = path + ": cannot read file";
    return nullptr;
  }
  if (bytes.empty()) {
    error = path + ": empty file";
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file holds; channels only receives the file's own
  // count and is not used afterwards.
  std::unique_ptr<stbi_uc, StbImageFree> decoded(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4));
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    error = path + ": cannot decode image (" + (reason ? reason : "unknown reason") + ")";
    return nullptr;
  }

  auto texture = std::make_shared<Texture>();
  texture->name = path;
  texture->wrap = options.wrap;
  texture->mipmaps = options.mipmaps;
  const int largest = std::max(width, height);
  // With maxSize 1024, a 4000x1000 image gets scale 0.256 and becomes 1024x256. The lower bound of
  // 1 matters for thin images: 5000x1 at maxSize 1000 would otherwise round to a height of 0.
  if (options.maxSize > 0 && largest > options.maxSize) {
    const double scale = static_cast<double>(options.maxSize) / static_cast<double>(largest);
    const int newWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int newHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    texture->pixels.resize(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 4);
    // sRGB-aware filtering with alpha in channel 3, so that edges of
    // transparent areas do not darken.
    if (!stbir_resize_uint8_srgb(decoded.get(), width, height, 0, texture->pixels.data(), newWidth, newHeight, 0, 4, 3,
                                 0)) {
      error = path + ": cannot scale image down";
      return nullptr;
    }
    texture->width = newWidth;
    texture->height = newHeight;
  } else {
    texture->width = width;
    texture->height = height;
    // Copied because the decoded buffer belongs to stb_image and is freed on return.
    texture->pixels.assign(decoded.get(), decoded.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  }
  return texture;
}

}  // namespace platform
