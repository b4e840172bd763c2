// Writing and checked reading of the sandbox save file.
#include "simulation/SandboxFile.hpp"

#include "platform/data/SceneData.hpp"
#include "simulation/GravityManager.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace accretion {

namespace {

using Json = nlohmann::ordered_json;
using platform::DataNode;
using platform::Quat;
using platform::Vec3;

// Written under "format" and compared on reading, so changing it makes files saved before the
// change fail to open.
constexpr std::string_view kFormatName = "accretion-sandbox";
// The format nests five levels at most ("bodies", a body, "rings", "tint", a
// number); anything much deeper is not a save, and is refused before parsing.
constexpr int kMaxNesting = 12;
// In bytes, like the other text limits here.
constexpr size_t kMaxPathLength = 128;
// A generator's state: std::mt19937's 624 words and its position.
constexpr size_t kRandomStateNumbers = 625;
// The undo list has two limits because an action may have no members: one bounds the actions, the
// other the members of all actions together.
constexpr size_t kMaxUndoActions = 10000;
constexpr size_t kMaxUndoMembers = 100000;
// This and the three limits below are applied to both sides of zero by Reader::vec3, so a
// coordinate may lie anywhere from -1.0e6 to 1.0e6.
constexpr float kMaxCoordinate = 1.0e6f;
constexpr float kMaxSpeed = 1.0e5f;
constexpr float kMaxTurn = 1.0e3f;
constexpr float kMaxTorque = 1.0e12f;

// ---- Writing ----

Json number(float value) { return Json(static_cast<double>(value)); }
Json vec3(Vec3 v) { return Json::array({number(v.x), number(v.y), number(v.z)}); }
// The scalar part goes first, in the order Reader::quat hands the four numbers back to the Quat
// constructor. The two must change together.
Json quat(Quat q) { return Json::array({number(q.w), number(q.x), number(q.y), number(q.z)}); }
Json color(platform::Color c) { return Json::array({number(c.r), number(c.g), number(c.b), number(c.a)}); }

// The generator's stream form as the numbers it is made of.
Json randomState(const platform::Random& random) {
  // Splits the text at its spaces. For "12 7" the first turn ends at 2 and adds 12, the second
  // starts at 3 and adds 7, and i becomes 5, past the end.
  Json out = Json::array();
  const std::string text = random.stateText();
  size_t i = 0;
  while (i < text.size()) {
    // With no further space find gives npos, the largest size_t, so the minimum is the text's end
    // and the last number is still taken.
    const size_t end = std::min(text.find(' ', i), text.size());
    // Two spaces in a row or a trailing one give an empty piece, which stoull would throw on.
    if (end > i) out.push_back(std::stoull(text.substr(i, end - i)));
    i = end + 1;
  }
  return out;
}

// One body as an object whose keys stay in the order they are set here, since Json is the ordered
// kind. Reader::body reads the same keys back, so a field added here needs its line there, and
// files written before it need a default.
Json bodyJson(const BodySnapshot& body) {
  Json out;
  out["name"] = body.name;
  out["mass"] = number(body.mass);
  out["position"] = vec3(body.position);
  out["rotation"] = quat(body.rotation);
  out["velocity"] = vec3(body.velocity);
  out["angularVelocity"] = vec3(body.angularVelocity);
  out["maxAngularVelocity"] = number(body.maxAngularVelocity);
  out["pendingTorque"] = vec3(body.pendingTorque);
  out["tier"] = body.tier;
  // A braced list whose items are all pairs starting with a string becomes a JSON object, not an
  // array.
  out["look"] = {{"terrainTexture", body.look.terrainTexture},
                 {"mesh", body.look.mesh},
                 {"meshRotation", quat(body.look.meshRotation)},
                 {"surfaceMaterial", body.look.surfaceMaterial}};
  if (body.rings.present) {
    out["rings"] = {{"localScale", vec3(body.rings.localScale)},
                    {"localRotation", quat(body.rings.localRotation)},
                    {"tinted", body.rings.tinted},
                    {"tint", color(body.rings.tint)},
                    {"material", body.rings.material}};
  } else {
    // An explicit null stands for "no rings"; Reader::body decides by isNull whether to read the
    // fields inside. Clouds follow the same rule.
    out["rings"] = nullptr;
  }
  if (body.clouds.present) {
    out["clouds"] = {{"localScale", vec3(body.clouds.localScale)}, {"material", body.clouds.material}};
  } else {
    out["clouds"] = nullptr;
  }
  return out;
}

// ---- Reading ----

// The deepest nesting of arrays and objects, strings skipped; stops counting
// past `limit`.
int nestingDepth(std::string_view text, int limit) {
  // For the text [{"a":"]"}] the result is 2: the bracket inside the quotes is passed over and
  // does not lower the depth.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // One past the limit is enough for the caller's comparison, so the rest of a long text is
      // not scanned.
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Fills a SavedSandbox from the parsed tree. A bad field reports itself and reading mostly goes on
// with a fallback value, so what it leaves in `out` is fit for use only if no error was reported;
// readSandboxFile makes that check and drops the result otherwise.
class Reader {
 public:
  // Keeps a reference, not a copy: the limits must outlive the reader.
  explicit Reader(const SandboxFileLimits& limits) : m_limits(limits) {}

  // The order of the reads matters twice: the body count has to be known before the indices that
  // refer to bodies are checked, and the first problem reported is the one the user is shown.
  void read(const DataNode& root, SavedSandbox& out) {
    const int version = root["version"].asInt(0);
    // A newer format may differ in all its other fields, so this stops here and the user hears of
    // the version, not of some field that changed.
    if (root.has("version") && version > kSandboxFormatVersion) {
      root["version"].report("made by a newer Accretion (format " + std::to_string(version) + "; this one reads up to " +
                             std::to_string(kSandboxFormatVersion) + ")");
      return;
    }
    if (root.has("version") && version < 1) root["version"].report("must be 1 or more");
    if (root["format"].asString() != kFormatName && root.has("format")) {
      root["format"].report("not an Accretion sandbox");
    }
    out.name = text(root["name"], kMaxSavedNameLength);
    out.savedAt = text(root["savedAt"], 32);

    const DataNode clock = root["clock"];
    SandboxSnapshot& state = out.state;
    state.time = clock["time"].asDoubleIn(0.0, 1.0e9);
    state.fixedDeltaTime = clock["fixedDeltaTime"].asFloatIn(0.01f, 0.05f, 0.01f);
    // The upper bound equals the largest fixedDeltaTime accepted above, as the accumulator holds
    // time not yet made into a step.
    state.physicsAccumulator = clock["physicsAccumulator"].asDoubleIn(0.0, 0.05);
    state.timeScale = clock["timeScale"].asFloatIn(0.0f, 12.0f, 1.0f);

    const DataNode settings = root["settings"];
    // The upper bound is the limit that also caps the body list below, 250 unless the caller sets
    // another.
    out.settings.maxObjects = settings["maxObjects"].asIntIn(1, static_cast<int>(m_limits.maxBodies), 100);
    out.settings.enableTrail = settings["enableTrail"].asBool(true);
    out.settings.enableGrid = settings["enableGrid"].asBool(true);
    out.settings.enableAutoclean = settings["enableAutoclean"].asBool(false);
    // The range is checked on the plain integer, before the cast, so no value outside 0 to 2
    // becomes an AutoCleanMode.
    out.settings.autocleanMode = static_cast<AutoCleanMode>(settings["autocleanMode"].asIntIn(0, 2, 0));
    // Settings added after the first saves: a file without them takes the defaults.
    if (settings.has("enablePathPreview")) out.settings.enablePathPreview = settings["enablePathPreview"].asBool(true);
    if (settings.has("pathPreviewHorizon")) {
      out.settings.pathPreviewHorizon = settings["pathPreviewHorizon"].asFloatIn(5.0f, 60.0f, 20.0f);
    }
    if (settings.has("enableConservedReadout")) {
      out.settings.enableConservedReadout = settings["enableConservedReadout"].asBool(false);
    }

    const DataNode view = root["view"];
    out.view.cameraPosition = vec3(view["cameraPosition"], kMaxCoordinate);
    out.view.orthographicSize = view["orthographicSize"].asFloatIn(1.0f, 10000.0f, 100.0f);
    out.view.orbitView = view["orbitView"].asBool(false);

    const DataNode bodies = root["bodies"];
    const size_t count = bodies.size();
    // Tested before the list is sized, so the file cannot make it larger than maxBodies.
    if (count > m_limits.maxBodies) {
      bodies.report("holds " + std::to_string(count) + " bodies, more than the maximum of " +
                    std::to_string(m_limits.maxBodies));
      return;
    }
    state.bodies.assign(count, BodySnapshot{});
    for (size_t i = 0; i < count; ++i) body(bodies.at(i), state.bodies[i]);

    // An index is checked against the number of bodies in this file, not against the limit.
    state.followed = bodyIndex(root["followed"], count);
    state.lastSpawn = bodyIndex(root["lastSpawn"], count);
    undo(root["undo"], count, state);
    random(root["random"], state.random);
    // A missing "names" and a null one mean the same: no state of the name generator was saved.
    if (root.has("names") && !root["names"].isNull()) {
      state.names.emplace();
      random(root["names"], *state.names);
    } else {
      state.names.reset();
    }
  }

 private:
  std::string text(const DataNode& node, size_t maxLength) {
    std::string value = node.asString();
    // Counts bytes, not characters: 40 letters of two bytes each are 80 bytes and exceed a name's
    // limit of 64.
    if (value.size() > maxLength) {
      node.report("longer than " + std::to_string(maxLength) + " bytes (" + std::to_string(value.size()) + ")");
      return {};
    }
    return value;
  }

  // A resource path: letters, digits and "_-/" only, no "..", never from the root.
  std::string path(const DataNode& node) {
    // An empty path passes. "Materials/Earth" passes too, while "/Earth" is refused for its start
    // and "Earth.mat" for the dot, which is not in the allowed set.
    std::string value = text(node, kMaxPathLength);
    const bool plain = value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-/") ==
                       std::string::npos;
    if (!plain || value.find("..") != std::string::npos || (!value.empty() && value.front() == '/')) {
      node.report("not a resource path");
      return {};
    }
    return value;
  }

  // Exactly `n` numbers in [min, max] into `out` (left as it is where one is bad).
  bool floats(const DataNode& node, float* out, size_t n, float min, float max) {
    // A wrong shape leaves `out` untouched and returns false. True means only that the shape was
    // right: an element out of range has reported itself and kept the value the caller put there.
    if (!node.isArray() || node.size() != n) {
      node.report("expected an array of " + std::to_string(n) + " numbers");
      return false;
    }
    // A bad element reports itself; the caller's result is refused as a whole.
    for (size_t i = 0; i < n; ++i) out[i] = node.at(i).asFloatIn(min, max, out[i]);
    return true;
  }

  Vec3 vec3(const DataNode& node, float limit) {
    // The starting zeros are the fallback for a missing or bad component.
    float v[3] = {0.0f, 0.0f, 0.0f};
    floats(node, v, 3, -limit, limit);
    return {v[0], v[1], v[2]};
  }

  Quat quat(const DataNode& node) {
    float q[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    // The bounds lie a little beyond 1 so that a component rounded just over it is not refused;
    // the length test below does the real check.
    if (!floats(node, q, 4, -1.001f, 1.001f)) return Quat{1.0f, 0.0f, 0.0f, 0.0f};
    const Quat rotation{q[0], q[1], q[2], q[3]};
    // Allows a length from 0.999 to 1.001. Four components of 0.5 give exactly 1 and pass; 1, 1,
    // 0, 0 gives about 1.414 and is refused.
    if (std::fabs(glm::length(rotation) - 1.0f) > 1.0e-3f) {
      node.report("not a rotation (a quaternion of length 1)");
      return Quat{1.0f, 0.0f, 0.0f, 0.0f};
    }
    return rotation;
  }

  int32_t bodyIndex(const DataNode& node, size_t count) {
    // -1 means no body. With 3 bodies the values -1 to 2 are accepted, with none only -1.
    return node.asIntIn(-1, static_cast<int>(count) - 1, -1);
  }

  void body(const DataNode& node, BodySnapshot& out) {
    out.name = text(node["name"], kMaxSavedNameLength);
    out.mass = node["mass"].asFloatIn(0.0f, GravityManager::kMaxMass);
    out.position = vec3(node["position"], kMaxCoordinate);
    out.rotation = quat(node["rotation"]);
    out.velocity = vec3(node["velocity"], kMaxSpeed);
    out.angularVelocity = vec3(node["angularVelocity"], kMaxTurn);
    out.maxAngularVelocity = node["maxAngularVelocity"].asFloatIn(0.0f, kMaxTurn, 1.0f);
    out.pendingTorque = vec3(node["pendingTorque"], kMaxTorque);
    // An index into the registry's tier list, or -1 for no tier. With a tierCount of 0 only -1 is
    // accepted.
    out.tier = node["tier"].asIntIn(-1, static_cast<int>(m_limits.tierCount) - 1, -1);
    const DataNode look = node["look"];
    out.look.terrainTexture = look["terrainTexture"].asIntIn(-1, 1023, -1);
    out.look.mesh = look["mesh"].asIntIn(-1, 1023, -1);
    out.look.meshRotation = quat(look["meshRotation"]);
    out.look.surfaceMaterial = path(look["surfaceMaterial"]);

    const DataNode rings = node["rings"];
    out.rings.present = !rings.isNull();
    if (out.rings.present) {
      out.rings.localScale = vec3(rings["localScale"], 1000.0f);
      out.rings.localRotation = quat(rings["localRotation"]);
      out.rings.tinted = rings["tinted"].asBool();
      float tint[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      // Color components may go above 1, up to 16, unlike an ordinary 0 to 1 color.
      floats(rings["tint"], tint, 4, 0.0f, 16.0f);
      out.rings.tint = {tint[0], tint[1], tint[2], tint[3]};
      out.rings.material = path(rings["material"]);
    }
    const DataNode clouds = node["clouds"];
    out.clouds.present = !clouds.isNull();
    if (out.clouds.present) {
      out.clouds.localScale = vec3(clouds["localScale"], 1000.0f);
      out.clouds.material = path(clouds["material"]);
    }
  }

  // Flattens the nested list into two: the size of each action and all members in a row. [[0, 2],
  // [1]] becomes sizes 2, 1 and members 0, 2, 1, which is the form writeSandboxFile cuts up again.
  void undo(const DataNode& node, size_t count, SandboxSnapshot& state) {
    state.undoSizes.clear();
    state.undoMembers.clear();
    const size_t actions = node.size();
    if (actions > kMaxUndoActions) {
      node.report("more than " + std::to_string(kMaxUndoActions) + " actions");
      return;
    }
    for (size_t a = 0; a < actions; ++a) {
      const DataNode action = node.at(a);
      const size_t members = action.size();
      // Checked before the action is added, so the member list stays within the limit and each
      // recorded size has its members.
      if (state.undoMembers.size() + members > kMaxUndoMembers) {
        action.report("more than " + std::to_string(kMaxUndoMembers) + " bodies in all actions");
        return;
      }
      state.undoSizes.push_back(static_cast<uint32_t>(members));
      for (size_t m = 0; m < members; ++m) state.undoMembers.push_back(bodyIndex(action.at(m), count));
    }
  }

  void random(const DataNode& node, platform::Random& out) {
    if (!node.isArray() || node.size() != kRandomStateNumbers) {
      node.report("expected the " + std::to_string(kRandomStateNumbers) + " numbers of a generator's state");
      return;
    }
    std::string state;
    for (size_t i = 0; i < kRandomStateNumbers; ++i) {
      // The fallback of -1 lies outside the accepted range and so marks a bad number, which has
      // already reported itself; hence the return without a second message. The upper bound is the
      // largest 32-bit unsigned value, and a double holds all whole numbers up to it exactly.
      const double word = node.at(i).asDoubleIn(0.0, 4294967295.0, -1.0);
      if (word < 0.0) return;
      if (word != std::floor(word)) {
        node.at(i).report("expected a whole number");
        return;
      }
      // Builds the spaced text that randomState took apart. The cast drops nothing, as the number
      // was just found to be whole.
      state += std::to_string(static_cast<uint64_t>(word)) + ' ';
    }
    // The generator itself has the last word on whether the numbers form a state.
    if (!out.setStateText(state)) node.report("not a random generator's state");
  }

  const SandboxFileLimits& m_limits;
};

}  // namespace

std::string writeSandboxFile(const SavedSandbox& sandbox) {
  const SandboxSnapshot& state = sandbox.state;
  Json out;
  out["format"] = kFormatName;
  out["version"] = kSandboxFormatVersion;
  out["name"] = sandbox.name;
  out["savedAt"] = sandbox.savedAt;
  // For whoever looks into the file: the reader takes the count from the "bodies" array and does
  // not read this field.
  out["bodyCount"] = state.bodies.size();
  out["clock"] = {{"time", state.time},
                  {"physicsAccumulator", state.physicsAccumulator},
                  {"timeScale", number(state.timeScale)},
                  {"fixedDeltaTime", number(state.fixedDeltaTime)}};
  out["settings"] = {{"maxObjects", sandbox.settings.maxObjects},
                     {"enableTrail", sandbox.settings.enableTrail},
                     {"enableGrid", sandbox.settings.enableGrid},
                     {"enableAutoclean", sandbox.settings.enableAutoclean},
                     {"autocleanMode", static_cast<int>(sandbox.settings.autocleanMode)},
                     {"enablePathPreview", sandbox.settings.enablePathPreview},
                     {"pathPreviewHorizon", number(sandbox.settings.pathPreviewHorizon)},
                     {"enableConservedReadout", sandbox.settings.enableConservedReadout}};
  out["view"] = {{"cameraPosition", vec3(sandbox.view.cameraPosition)},
                 {"orthographicSize", number(sandbox.view.orthographicSize)},
                 {"orbitView", sandbox.view.orbitView}};
  out["followed"] = state.followed;
  out["lastSpawn"] = state.lastSpawn;
  Json undo = Json::array();
  // Runs on through all actions: each takes its size from where the last one stopped. Sizes 2, 1
  // over members 0, 2, 1 give [0, 2] and [1].
  size_t next = 0;
  for (uint32_t size : state.undoSizes) {
    Json action = Json::array();
    for (uint32_t i = 0; i < size && next < state.undoMembers.size(); ++i) action.push_back(state.undoMembers[next++]);
    undo.push_back(std::move(action));
  }
  out["undo"] = std::move(undo);
  out["random"] = randomState(state.random);
  // Null when there is no name generator state, which the reader turns back into an empty
  // optional.
  out["names"] = state.names ? randomState(*state.names) : Json(nullptr);
  Json bodies = Json::array();
  for (const BodySnapshot& body : state.bodies) bodies.push_back(bodyJson(body));
  out["bodies"] = std::move(bodies);
  // Indents by one space. The strings must be valid UTF-8, or dump throws; a NaN or an infinity
  // would be written as null.
  return out.dump(1) + "\n";
}

std::optional<SavedSandbox> readSandboxFile(std::string_view text, const std::string& fileName,
                                            const SandboxFileLimits& limits, std::string& error) {
  // The cheap checks come first: size, then nesting, and only then the parse, which builds a tree
  // in memory.
  if (text.size() > kMaxSandboxFileBytes) {
    // The shift by 20 turns bytes into megabytes: 4194304 becomes 4.
    error = fileName + ": larger than " + std::to_string(kMaxSandboxFileBytes >> 20) + " MB";
    return std::nullopt;
  }
  if (nestingDepth(text, kMaxNesting) > kMaxNesting) {
    error = fileName + ": nested more than " + std::to_string(kMaxNesting) + " levels deep";
    return std::nullopt;
  }
  platform::DataErrors errors;
  const platform::DataDocument document = platform::DataDocument::parse(text, fileName, errors);
  SavedSandbox sandbox;
  if (document.ok()) {
    const DataNode root = document.root();
    if (!root.isObject()) {
      root.report("expected an object");
    } else {
      Reader(limits).read(root, sandbox);
    }
  }
  if (!errors.empty()) {
    // Later messages may only follow from the first, so just that one is passed on.
    error = errors.messages.front();
    return std::nullopt;
  }
  return sandbox;
}

}  // namespace accretion
