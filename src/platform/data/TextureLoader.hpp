// Loading PNG and JPEG files into textures (RGBA, 8 bits a channel, rows from the top down).
#pragma once

#include "platform/render/Texture.hpp"

#include <string>

namespace platform {

struct TextureLoadOptions {
  // Images wider or taller than this are scaled down (keeping their aspect)
  // so that the larger side is this many pixels; 0 keeps every size.
  int maxSize = 0;
  TextureWrap wrap = TextureWrap::Repeat;
  bool mipmaps = true;
};

// Reads and decodes the image at `path`; the texture is named `path`. On
// failure returns nullptr and sets `error` to "<path>: <reason>" (the file
// cannot be read, or the decoder's reason it is not a usable image); `error`
// is left alone on success.
TexturePtr loadTexture(const std::string& path, std::string& error, const TextureLoadOptions& options = {});

}  // namespace platform
