// The application's assets by path: material assets (JSON under the assets
// folder) and the textures they name, each loaded once and shared.
//
// A material asset "<assetsRoot>/<path>.json" holds
//   {"kind": "lit",                                  required; see materialKindName
//    "textures": {"_MainTex": "<texture reference>"}, optional, slot -> reference
//    "colors": {"_Color": [1, 0.5, 0.2]},             optional, slot -> colour
//    "floats": {"_Strength": 0.3},                     optional, slot -> number in +-10^6
//    "passes": 2}                                      optional, 1..16 (image effects)
// and is named after the last part of its path ("Earth"). Each table holds at
// most 32 slots.
//
// Texture references:
//   "procedural:<look>"       a look of the LookLibrary the resources were given
//   "file:<path>"             an image under the assets folder
//   "stellarium:<file name>"  a map from Debian's optional stellarium-data
//                             package, found in its textures folder
//   "a|b|..."                 the first alternative that resolves
// A stellarium map that is not there is no error (the package is optional);
// an unknown look, a missing or undecodable "file:" image, an undecodable
// stellarium map and an unknown scheme are.
//
// The first time a stellarium map is asked for, one information line says
// which source of surface maps is in use.
#pragma once

#include "platform/core/Log.hpp"
#include "platform/data/SceneData.hpp"
#include "platform/data/LookLibrary.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Texture.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The kind whose materialKindName is `name`, or nothing.
std::optional<MaterialKind> materialKindFromName(std::string_view name);

struct ResourceSettings {
  std::string stellariumFolder = "/usr/share/stellarium/textures";
  // Image files larger than this on their longer side are scaled down on load.
  int maxTextureSize = 2048;
};

class Resources {
 public:
  // `looks` answers "procedural:" references; without one none resolves.
  Resources(Log& log, std::string assetsRoot, std::shared_ptr<LookLibrary> looks, ResourceSettings settings = {});

  // The material asset at `path` (no extension), loaded once and shared.
  // nullptr without a word when there is no such file; nullptr with one error
  // line per problem ("file: field.path: problem") when its data is bad.
  MaterialPtr loadMaterial(std::string_view path);
  // Loads the material at `path` for a check before anything runs: its
  // problems go to `errors` instead of the log. True when it is fine or there
  // is no such asset.
  bool checkMaterial(std::string_view path, DataErrors& errors);
  // The texture a reference names, or nullptr (problems are logged as errors).
  TexturePtr texture(std::string_view reference);

  const std::string& assetsRoot() const { return m_assetsRoot; }
  const std::string& stellariumFolder() const { return m_settings.stellariumFolder; }
  // "stellarium-data" when its textures folder is there, else "procedural".
  std::string_view surfaceMapSource() const;

 private:
  struct CachedImage {
    TexturePtr texture;
    std::string problem;  // why it is missing, when that is an error
  };

  // The texture `reference` names, or nullptr; `problems` gets the errors of
  // alternatives that are broken (not those that are merely absent).
  TexturePtr resolve(std::string_view reference, std::vector<std::string>& problems);
  TexturePtr resolveOne(std::string_view alternative, std::vector<std::string>& problems);
  const CachedImage& image(const std::string& path, bool missingIsError);
  // The asset at `path`, parsed and cached; nullptr when there is none or it is bad.
  MaterialPtr readMaterial(std::string_view path, DataErrors& errors);
  MaterialPtr parseMaterial(const std::string& file, std::string_view path, DataErrors& errors);
  void noteSurfaceMapSource();

  Log& m_log;
  std::string m_assetsRoot;
  ResourceSettings m_settings;
  bool m_stellariumInstalled = false;
  bool m_sourceNoted = false;
  std::shared_ptr<LookLibrary> m_looks;
  std::map<std::string, MaterialPtr, std::less<>> m_materials;  // nullptr: bad data, reported once
  std::map<std::string, CachedImage, std::less<>> m_images;     // by file path
};

}  // namespace platform
