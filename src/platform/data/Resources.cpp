// Material assets through the scene-data reader, texture references, and the caches behind both.
#include "platform/data/Resources.hpp"

#include "platform/data/SceneData.hpp"
#include "platform/data/TextureLoader.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// Both materialKindFromName and kindList walk this array, so a kind left out of it is neither
// accepted in an asset nor offered in the error message. Its order is the order of names in that
// message.
constexpr std::array kMaterialKinds = {MaterialKind::Lit,         MaterialKind::Atmosphere, MaterialKind::Unlit,
                                       MaterialKind::Transparent, MaterialKind::Sprite,     MaterialKind::Particle,
                                       MaterialKind::GridLine,    MaterialKind::ImageEffect};

// A material has a handful of slots; its numbers are factors and strengths.
constexpr size_t kMostSlots = 32;
// Applied on both sides of zero: a slot in "floats" must lie between -kMostFloat and kMostFloat.
constexpr float kMostFloat = 1e6f;

// The prefixes keep their colon, so cutting off the prefix's length leaves the bare name:
// "procedural:moon" gives "moon".
constexpr std::string_view kProcedural = "procedural:";
constexpr std::string_view kFile = "file:";
constexpr std::string_view kStellarium = "stellarium:";

// Joins the names for the "expected ..." part of a message. With the eight kinds above, the names
// at indices 1 to 6 get ", " before them and the one at index 7 gets " or ".
std::string kindList() {
  std::string list;
  for (size_t i = 0; i < kMaterialKinds.size(); ++i) {
    if (i > 0) list += i + 1 == kMaterialKinds.size() ? " or " : ", ";
    list += materialKindName(kMaterialKinds[i]);
  }
  return list;
}

// The keys of the object `key` of `json`, in file order; none when it is not an object.
std::vector<std::string> keysOf(const nlohmann::ordered_json& json, std::string_view key) {
  // Each failed lookup gives an empty list, so the loops over slot names in parseMaterial simply
  // do not run for a table that is absent or mistyped; reporting the wrong type is left to the
  // DataNode side.
  std::vector<std::string> keys;
  if (!json.is_object()) return keys;
  const auto it = json.find(key);
  if (it == json.end() || !it->is_object()) return keys;
  for (const auto& item : it->items()) keys.push_back(item.key());
  return keys;
}

// The error_code overload does not throw: a path that cannot be examined counts as no regular
// file.
bool isRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

// The comparison is exact, so case matters. Nothing is reported here; the caller decides what an
// unknown name means.
std::optional<MaterialKind> materialKindFromName(std::string_view name) {
  for (MaterialKind kind : kMaterialKinds) {
    if (materialKindName(kind) == name) return kind;
  }
  return std::nullopt;
}

Resources::Resources(Log& log, std::string assetsRoot, std::shared_ptr<LookLibrary> looks, ResourceSettings settings)
    : m_log(log), m_assetsRoot(std::move(assetsRoot)), m_settings(std::move(settings)), m_looks(std::move(looks)) {
  // Looked up once, here. A folder that appears or vanishes later does not change which source
  // this object uses, and one that cannot be examined counts as not installed.
  std::error_code error;
  m_stellariumInstalled = std::filesystem::is_directory(m_settings.stellariumFolder, error);
}

std::string_view Resources::surfaceMapSource() const {
  return m_stellariumInstalled ? "stellarium-data" : "procedural";
}

// The flag is set on the first call, so later stellarium references add no further line to the
// log.
void Resources::noteSurfaceMapSource() {
  if (m_sourceNoted) return;
  m_sourceNoted = true;
  if (m_stellariumInstalled) {
    m_log.info("Surface maps: stellarium-data (" + m_settings.stellariumFolder + ")");
  } else {
    m_log.info("Surface maps: procedural (stellarium-data not installed)");
  }
}

MaterialPtr Resources::loadMaterial(std::string_view path) {
  // A cached nullptr is returned as well, which is how bad data stays at one report: the second
  // request finds the entry and logs nothing. Paths without a file are not in the cache, so they
  // are looked up on disk each time.
  if (auto it = m_materials.find(path); it != m_materials.end()) return it->second;
  DataErrors errors;
  MaterialPtr material = readMaterial(path, errors);
  for (const std::string& message : errors.messages) m_log.error(message);
  return material;
}

// Goes past the cache lookup of loadMaterial and reads the file each time, but readMaterial still
// stores the result. A later loadMaterial of the same path therefore gets the checked material
// without parsing it again.
bool Resources::checkMaterial(std::string_view path, DataErrors& errors) {
  const size_t before = errors.messages.size();
  readMaterial(path, errors);
  return errors.messages.size() == before;
}

MaterialPtr Resources::readMaterial(std::string_view path, DataErrors& errors) {
  const std::string file = (std::filesystem::path(m_assetsRoot) / (std::string(path) + ".json")).string();
  // No such asset is an answer, not a fault: callers fall back to their own look.
  if (!isRegularFile(file)) return nullptr;
  MaterialPtr material = parseMaterial(file, path, errors);
  // Stored even when it is nullptr, to remember bad data. Reading a path again replaces the entry,
  // while holders of the earlier pointer keep the earlier material.
  m_materials.insert_or_assign(std::string(path), material);
  return material;
}

MaterialPtr Resources::parseMaterial(const std::string& file, std::string_view path, DataErrors& errors) {
  std::error_code ignored;
  // Checked before the text is read, so an oversized file is never brought into memory. The shift
  // by 20 turns bytes into MiB for the message.
  if (std::filesystem::file_size(file, ignored) > kMostDataFileBytes) {
    errors.add(file + ": larger than " + std::to_string(kMostDataFileBytes >> 20) + " MiB");
    return nullptr;
  }
  std::ifstream stream(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  const DataDocument document = DataDocument::parse(text, file, errors);
  // DataNode reads values by key; the slot names themselves come from the same text.
  const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  // After a syntax error this node is absent and stays silent, and the second parse, which runs
  // with exceptions off, yields a value that is no object. The reads below then add nothing to the
  // one message about the syntax.
  const DataNode root = document.root();

  // The material is named by the last path part: "planets/Earth" gives "Earth", and a path without
  // a slash is used whole. Lit only holds the place until "kind" has been read.
  const size_t slash = path.find_last_of('/');
  auto material = std::make_shared<Material>(
      std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), MaterialKind::Lit);
  // expectOnly also reports a root that is not an object.
  root.expectOnly({"kind", "textures", "colors", "floats", "passes"});
  if (root.isObject()) {
    // A read that adds a message has reported a missing or mistyped value;
    // only a string that is there goes on to be checked.
    const auto readString = [&](const DataNode& node, std::string& out) {
      const size_t before = errors.messages.size();
      out = node.asString();
      return errors.messages.size() == before;
    };

    std::string kindName;
    if (readString(root["kind"], kindName)) {
      if (auto kind = materialKindFromName(kindName)) {
        material->setKind(*kind);
      } else {
        root["kind"].report("unknown material kind '" + kindName + "' (expected " + kindList() + ")");
      }
    }

    // All three tables are measured before any slot is read, so a table with too many slots ends
    // the parse before a texture is loaded. A table of the wrong type is reported once here and
    // then yields no keys below.
    for (std::string_view table : {"textures", "colors", "floats"}) {
      if (!root.has(table)) continue;
      if (!root[table].isObject()) {
        root[table].report("expected an object of slot names");
      } else if (const size_t slots = keysOf(json, table).size(); slots > kMostSlots) {
        root[table].report("expected at most " + std::to_string(kMostSlots) + " slots, found " + std::to_string(slots));
        return nullptr;
      }
    }
    for (const std::string& slot : keysOf(json, "textures")) {
      const DataNode node = root["textures"][slot];
      std::string reference;
      // The reason has been reported by the read itself; going on to the next slot lets one pass
      // list the problems of several slots.
      if (!readString(node, reference)) continue;
      std::vector<std::string> problems;
      TexturePtr texture = resolve(reference, problems);
      // A broken alternative is reported even when a later one supplied the texture, so it still
      // makes the material bad.
      for (const std::string& problem : problems) node.report(problem);
      // Reached when the alternatives were merely absent, as with a lone "stellarium:" reference
      // while the package is not installed. Without this message the slot would silently get no
      // texture.
      if (!texture && problems.empty()) node.report("no texture found for '" + reference + "'");
      material->setTexture(slot, std::move(texture));
    }
    for (const std::string& slot : keysOf(json, "colors")) material->setColor(slot, root["colors"][slot].asColor());
    for (const std::string& slot : keysOf(json, "floats")) material->setFloat(slot, root["floats"][slot].asFloatIn(-kMostFloat, kMostFloat));
    // Without the field the pass count is left as the Material constructor set it.
    if (root.has("passes")) material->setPassCount(root["passes"].asIntIn(1, 16, 1));
  }

  return errors.empty() ? material : nullptr;
}

// The way in for references that do not come from a material asset: there is no field path to
// name, so the log line quotes the whole reference instead.
TexturePtr Resources::texture(std::string_view reference) {
  std::vector<std::string> problems;
  TexturePtr texture = resolve(reference, problems);
  for (const std::string& problem : problems) m_log.error("texture '" + std::string(reference) + "': " + problem);
  return texture;
}

// Tries the alternatives from left to right and stops at the first texture. For
// "stellarium:earth.jpg|procedural:earth" the bar is at 20, so the first piece is the 20
// characters before it and the next starts at 21. An empty piece, as after a trailing bar, is
// passed on too and reported as no texture reference.
TexturePtr Resources::resolve(std::string_view reference, std::vector<std::string>& problems) {
  size_t start = 0;
  while (true) {
    const size_t bar = reference.find('|', start);
    const std::string_view alternative = reference.substr(start, bar == std::string_view::npos ? bar : bar - start);
    if (TexturePtr texture = resolveOne(alternative, problems)) return texture;
    if (bar == std::string_view::npos) return nullptr;
    start = bar + 1;
  }
}

TexturePtr Resources::resolveOne(std::string_view alternative, std::vector<std::string>& problems) {
  if (alternative.starts_with(kProcedural)) {
    const std::string_view look = alternative.substr(kProcedural.size());
    TexturePtr texture = m_looks ? m_looks->look(look) : nullptr;
    // Having no library at all ends here too, with the same message as an unknown look.
    if (!texture) problems.push_back("no procedural look '" + std::string(look) + "'");
    return texture;
  }
  if (alternative.starts_with(kFile)) {
    const std::string path = (std::filesystem::path(m_assetsRoot) / alternative.substr(kFile.size())).string();
    const CachedImage& cached = image(path, true);
    if (!cached.problem.empty()) problems.push_back(cached.problem);
    return cached.texture;
  }
  if (alternative.starts_with(kStellarium)) {
    // Noted before the check below, so the log also tells when the package is absent and the next
    // alternative has to serve.
    noteSurfaceMapSource();
    // No problem is added: resolve moves on to the next alternative, and only parseMaterial
    // complains if none is left.
    if (!m_stellariumInstalled) return nullptr;
    const std::string path =
        (std::filesystem::path(m_settings.stellariumFolder) / alternative.substr(kStellarium.size())).string();
    const CachedImage& cached = image(path, false);
    if (!cached.problem.empty()) problems.push_back(cached.problem);
    return cached.texture;
  }
  problems.push_back(std::string("'")
                         .append(alternative)
                         .append("' is not a texture reference (expected procedural:, file: or stellarium:)"));
  return nullptr;
}

// Returns a reference into the map, which stays valid while further images are added because
// std::map does not move its entries.
const Resources::CachedImage& Resources::image(const std::string& path, bool missingIsError) {
  // Failures are cached along with textures, so a missing or undecodable file is not tried again,
  // yet its stored problem reaches each reference that names it.
  if (auto it = m_images.find(path); it != m_images.end()) return it->second;
  CachedImage cached;
  if (isRegularFile(path)) {
    TextureLoadOptions options;
    options.maxSize = m_settings.maxTextureSize;
    cached.texture = loadTexture(path, cached.problem, options);
  } else if (missingIsError) {
    cached.problem = path + ": no such file";
  }
  return m_images.emplace(path, std::move(cached)).first->second;
}

}  // namespace platform
