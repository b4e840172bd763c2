// Reading particle effect files and building their object trees.
#include "platform/data/ParticleTemplates.hpp"

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

#include <algorithm>
#include <initializer_list>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// Bounds of authored values: anything outside is a typo, not an effect.
constexpr float kLongest = 1e4f;
// Bounds more than positions: speeds, sizes and the shape radius are held to it too. Speeds and
// positions may be negative, so they use it on both sides of zero.
constexpr float kFarthest = 1e4f;
constexpr int kMostParticles = 10000;  // per system, alive at once or in one burst
constexpr std::size_t kMostBursts = 64;
// An effect is a small tree of systems: a merger makes one each time, so a
// wide or deep tree would stall the frame it is made in.
constexpr std::size_t kMostNodes = 32;
// The root is at depth 0, so a node at depth 4 may exist but may not carry a "children" list of
// its own.
constexpr int kDeepestChild = 4;

// Leaves `out` alone when the key is absent. The current `out` is also the fallback, so a value
// that is out of range or of the wrong type is reported and the default stays.
void readNumber(const DataNode& node, std::string_view key, float min, float max, float& out) {
  if (node.has(key)) out = node[key].asFloatIn(min, max, out);
}

// A number (min == max) or [min, max].
void readRange(const DataNode& node, std::string_view key, float min, float max, FloatRange& out) {
  if (!node.has(key)) return;
  const DataNode field = node[key];
  if (!field.isArray()) {
    // A lone number becomes a range with equal ends: 3 gives {3, 3}.
    const float value = field.asFloatIn(min, max, out.min);
    out = {value, value};
    return;
  }
  if (field.size() != 2) {
    field.report("expected a number or [min, max]");
    return;
  }
  // Both ends go into a temporary, so a reversed pair such as [5, 2] is reported without half of
  // it reaching `out`.
  const FloatRange read{field.at(0).asFloatIn(min, max, out.min), field.at(1).asFloatIn(min, max, out.max)};
  if (read.min > read.max) {
    field.report("min must not exceed max");
    return;
  }
  out = read;
}

template <class T>
struct Choice {
  std::string_view name;
  T value;
};

// Maps the text of `field` to one of `choices`, and leaves `out` unchanged when none matches. The
// read is a required one, so callers test has() first for fields that may be left out.
template <class T>
void readChoice(const DataNode& field, std::initializer_list<Choice<T>> choices, T& out) {
  const std::string text = field.asString();
  for (const Choice<T>& choice : choices) {
    if (choice.name == text) {
      out = choice.value;
      return;
    }
  }
  std::string expected;
  // Built only on a mismatch, from the same table that was searched, so the message lists exactly
  // the accepted words, for example "world, local".
  for (const Choice<T>& choice : choices) expected += (expected.empty() ? "" : ", ") + std::string(choice.name);
  field.report("expected one of " + expected + ", found \"" + text + "\"");
}

// Works on its own copy of the defaults passed in. "type" is read without a has() test, so a shape
// must name its kind, while the three numbers may be left out.
ParticleShape readShape(const DataNode& node, ParticleShape shape) {
  node.expectOnly({"type", "radius", "angle", "radiusThickness"});
  readChoice<ParticleShapeKind>(node["type"],
                                {{"point", ParticleShapeKind::Point},
                                 {"sphere", ParticleShapeKind::Sphere},
                                 {"cone", ParticleShapeKind::Cone},
                                 {"circle", ParticleShapeKind::Circle}},
                                shape.kind);
  readNumber(node, "radius", 0.0f, kFarthest, shape.radius);
  readNumber(node, "angle", 0.0f, 90.0f, shape.angle);
  readNumber(node, "radiusThickness", 0.0f, 1.0f, shape.radiusThickness);
  return shape;
}

// Starts from the default settings and overwrites only what the file gives. Problems are reported
// through the node, not returned, so the result counts only if the error list is still empty
// afterwards.
ParticleSettings readSettings(const DataNode& node) {
  ParticleSettings settings;
  // A new setting has to be added here as well as read below, otherwise files that use it are
  // rejected for an unknown field.
  node.expectOnly({"duration", "looping", "startDelay", "startLifetime", "startSpeed", "startSize", "startColor",
                   "startRotation", "rateOverTime", "bursts", "shape", "simulationSpace", "scalingMode", "drag",
                   "orbitalSpeed", "colorOverLifetime", "sizeOverLifetime", "maxParticles", "playOnAwake",
                   "stopAction", "facing", "sprite"});
  // Read before the bursts, whose times are compared with it. The lower bound keeps it above zero.
  readNumber(node, "duration", 0.01f, kLongest, settings.duration);
  settings.looping = node.optBool("looping", settings.looping);
  readNumber(node, "startDelay", 0.0f, kLongest, settings.startDelay);
  readRange(node, "startLifetime", 0.001f, kLongest, settings.startLifetime);
  readRange(node, "startSpeed", -kFarthest, kFarthest, settings.startSpeed);
  readRange(node, "startSize", 0.0f, kFarthest, settings.startSize);
  readRange(node, "startRotation", -3600.0f, 3600.0f, settings.startRotation);
  if (node.has("startColor")) {
    const DataNode field = node["startColor"];
    // A colour has three or four channels, so a pair is always two colours.
    if (field.isArray() && field.size() == 2) {
      settings.startColorA = field.at(0).asColor(settings.startColorA);
      settings.startColorB = field.at(1).asColor(settings.startColorB);
    } else {
      // One colour fills both ends, so a blend between them always gives that colour.
      settings.startColorA = settings.startColorB = field.asColor(settings.startColorA);
    }
  }
  readNumber(node, "rateOverTime", 0.0f, 1e5f, settings.rateOverTime);
  if (node.has("bursts")) {
    const DataNode list = node["bursts"];
    for (std::size_t i = 0, count = list.sizeIn(0, kMostBursts); i < count; ++i) {
      const DataNode item = list.at(i);
      item.expectOnly({"time", "count"});
      ParticleBurst burst{item["time"].asFloatIn(0.0f, kLongest), item["count"].asIntIn(1, kMostParticles, 1)};
      // The end itself is excluded: with a duration of 5, a burst at 4.9 passes and one at 5 is
      // reported. When the file gives no duration, the default is what counts.
      if (burst.time >= settings.duration) item["time"].report("must be less than the duration");
      settings.bursts.push_back(burst);
    }
  }
  if (node.has("shape")) settings.shape = readShape(node["shape"], settings.shape);
  if (node.has("simulationSpace")) {
    readChoice<ParticleSpace>(node["simulationSpace"],
                              {{"world", ParticleSpace::World}, {"local", ParticleSpace::Local}},
                              settings.simulationSpace);
  }
  if (node.has("scalingMode")) {
    readChoice<ParticleScaling>(node["scalingMode"],
                                {{"local", ParticleScaling::Local}, {"hierarchy", ParticleScaling::Hierarchy}},
                                settings.scalingMode);
  }
  readNumber(node, "drag", 0.0f, 100.0f, settings.drag);
  readNumber(node, "orbitalSpeed", -3600.0f, 3600.0f, settings.orbitalSpeed);
  if (node.has("colorOverLifetime")) settings.colorOverLifetime = node["colorOverLifetime"].asGradient();
  if (node.has("sizeOverLifetime")) {
    settings.sizeOverLifetime = node["sizeOverLifetime"].asCurve(settings.sizeOverLifetime);
  }
  if (node.has("maxParticles")) {
    settings.maxParticles = node["maxParticles"].asIntIn(1, kMostParticles, settings.maxParticles);
  }
  settings.playOnAwake = node.optBool("playOnAwake", settings.playOnAwake);
  if (node.has("stopAction")) {
    readChoice<ParticleStopAction>(node["stopAction"],
                                   {{"none", ParticleStopAction::None}, {"destroy", ParticleStopAction::Destroy}},
                                   settings.stopAction);
  }
  if (node.has("facing")) {
    readChoice<ParticleFacing>(node["facing"],
                               {{"camera", ParticleFacing::Camera}, {"orbitalPlane", ParticleFacing::OrbitalPlane}},
                               settings.facing);
  }
  if (node.has("sprite")) {
    readChoice<ParticleSprite>(node["sprite"], {{"texture", ParticleSprite::Texture}, {"ring", ParticleSprite::Ring}},
                               settings.sprite);
  }
  return settings;
}

// `nodes` counts the nodes of the whole tree read so far.
ParticleNode readNode(const DataNode& node, std::string name, int depth, std::size_t& nodes) {
  ParticleNode out;
  if (!node.isObject()) {
    node.report("expected an object");
    return out;
  }
  // The root is named after its template and has no placement of its own, so "name", "position"
  // and "rotation" are unknown fields there.
  if (depth == 0) {
    node.expectOnly({"system", "children"});
    out.name = std::move(name);
  } else {
    node.expectOnly({"name", "position", "rotation", "system", "children"});
    out.name = node["name"].asString();
    // A missing name was already reported by the read above; this covers a name that is present
    // but empty.
    if (node.has("name") && out.name.empty()) node["name"].report("must not be empty");
  }
  if (node.has("position")) out.position = node["position"].asVec3In(-kFarthest, kFarthest);
  if (node.has("rotation")) out.rotation = node["rotation"].asVec3In(-3600.0f, 3600.0f);
  if (node.has("system")) out.system = readSettings(node["system"]);
  if (node.has("children")) {
    const DataNode list = node["children"];
    // Tested before the list is looked at, so even an empty "children" is refused at this depth.
    if (depth == kDeepestChild) {
      list.report("children nest at most " + std::to_string(kDeepestChild) + " deep");
      return out;
    }
    const std::size_t count = list.size();
    // The whole list is counted before any child is read, which bounds the recursion too. The root
    // counts as 1, so 31 children fit (32 in all) and 32 do not. Lists further down see their
    // parents' siblings already counted.
    if (nodes + count > kMostNodes) {
      list.report("an effect has at most " + std::to_string(kMostNodes) + " systems and children");
      return out;
    }
    nodes += count;
    for (std::size_t i = 0; i < count; ++i) out.children.push_back(readNode(list.at(i), {}, depth + 1, nodes));
  }
  return out;
}

// Makes the object under `parent` (nullptr for the root), places it, then does the same for its
// children in file order. Placement is set after parenting, so the file's values are relative to
// the parent.
SceneObject& buildNode(Scene& scene, const ParticleNode& node, Transform* parent, const MaterialPtr& material) {
  SceneObject& object = scene.createObject(node.name, parent);
  object.transform().setLocalPosition(node.position);
  object.transform().setLocalEulerAngles(node.rotation);
  if (node.system) {
    auto& system = object.addComponent<ParticleSystem>();
    // The settings are copied, so changing a built system leaves the parsed tree as it was for the
    // next build. The material is one shared object: a change to it shows in every system that
    // uses it.
    system.settings = *node.system;
    system.material = material;
  }
  for (const ParticleNode& child : node.children) buildNode(scene, child, &object.transform(), material);
  return object;
}

}  // namespace

ParticleTemplates::ParticleTemplates(MaterialPtr material)
    : m_material(material ? std::move(material) : std::make_shared<Material>("Particles", MaterialKind::Particle)) {}

std::filesystem::path ParticleTemplates::defaultDirectory() {
  return std::filesystem::path(ACCRETION_SOURCE_DIR) / "assets" / "particles";
}

// Lists the directory first and reads files only once the listing succeeded, so a directory that
// cannot be read changes no template. After that each file stands alone: a bad one adds its
// messages and the others still load.
DataErrors ParticleTemplates::loadDirectory(const std::filesystem::path& directory) {
  DataErrors errors;
  std::vector<std::filesystem::path> files;
  std::error_code failure;
  // The error_code forms report through `failure` instead of throwing. It is tested before the
  // iterator, since a failed step also ends the walk.
  for (std::filesystem::directory_iterator it(directory, failure), end; !failure && it != end; it.increment(failure)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  if (failure) {
    errors.add(directory.string() + ": cannot read directory");
    return errors;
  }
  // Directory iteration has no specified order; sorting makes the order of loading and of messages
  // repeatable.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    // A fresh list for each file, because store() keeps a template only when its list is empty; a
    // shared one would let one bad file block all those after it.
    DataErrors fileErrors;
    const DataDocument document = DataDocument::load(file.string(), fileErrors);
    store(file.stem().string(), document, fileErrors);
    for (std::string& message : fileErrors.messages) errors.add(std::move(message));
  }
  return errors;
}

DataErrors ParticleTemplates::add(std::string name, std::string_view text, const std::string& fileName) {
  DataErrors errors;
  const DataDocument document = DataDocument::parse(text, fileName, errors);
  store(std::move(name), document, errors);
  return errors;
}

// `errors` must be the list `document` was loaded with: reading the nodes adds to it behind this
// const reference, and the last test relies on seeing those additions.
void ParticleTemplates::store(std::string name, const DataDocument& document, const DataErrors& errors) {
  if (!document.ok()) return;
  // Starts at 1 for the root, which no "children" list counts.
  std::size_t nodes = 1;
  auto node = std::make_shared<ParticleNode>(readNode(document.root(), name, 0, nodes));
  // The map changes only after a read without problems, so a faulty replacement leaves the earlier
  // effect of that name in place.
  if (errors.empty()) m_effects.insert_or_assign(std::move(name), std::move(node));
}

// The template holds shared pointers to the tree and the material, so it still builds the same
// effect after the name is replaced or this object is gone.
std::optional<ObjectTemplate> ParticleTemplates::get(std::string_view name) const {
  const auto found = m_effects.find(name);
  if (found == m_effects.end()) return std::nullopt;
  std::shared_ptr<const ParticleNode> node = found->second;
  MaterialPtr material = m_material;
  return ObjectTemplate(found->first, [node, material](Scene& scene) -> SceneObject& {
    // Its own build, so that no system starts with default settings even when
    // the template is built outside Scene::instantiate.
    Scene::Build build(scene);
    return buildNode(scene, *node, nullptr, material);
  });
}

// The pointer is good only until the name is loaded again or this object is destroyed; unlike
// get(), it does not keep the tree alive.
const ParticleNode* ParticleTemplates::find(std::string_view name) const {
  const auto found = m_effects.find(name);
  return found == m_effects.end() ? nullptr : found->second.get();
}

// In alphabetical order, as the map is sorted by name.
std::vector<std::string> ParticleTemplates::names() const {
  std::vector<std::string> out;
  out.reserve(m_effects.size());
  for (const auto& [name, node] : m_effects) out.push_back(name);
  return out;
}

}  // namespace platform
