// Textures made from code, by look name: what a "procedural:<look>" texture
// reference of Resources names.
//
// The runtime knows no looks of its own. Whoever creates an Application hands
// it a library (the game hands it its art); a run without one resolves no
// "procedural:" reference. A library may outlive the run and serve several
// runs one after another: it decides how long it keeps what it has made.
#pragma once

#include "platform/render/Texture.hpp"

#include <string_view>

namespace platform {

class LookLibrary {
 public:
  virtual ~LookLibrary() = default;

  // The texture of the look `name`, or nullptr when the library has none by
  // that name. Asking again for the same name gives the same texture, so
  // materials that name one look share it.
  virtual TexturePtr look(std::string_view name) = 0;
};

}  // namespace platform
