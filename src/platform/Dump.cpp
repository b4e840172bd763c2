// Building and writing the state dump.
#include "platform/Dump.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Scene.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace platform {

namespace {

// Turns the state of a run into ordered JSON and writes it to a file. dumpState reads the clock,
// the screen and the scene, and has each object described together with its components; the
// profile and the drawing cost are added when asked for or available. The keys keep the order in
// which they are assigned here, so moving an assignment changes the text of the dump.
nlohmann::ordered_json describeObject(const SceneObject& object) {
  nlohmann::ordered_json entry;
  entry["name"] = object.name();
  entry["path"] = object.path();
  entry["layer"] = std::string(layers::layerToName(object.layer()));
  entry["active"] = object.activeInHierarchy();
  const Transform& transform = object.transform();
  entry["position"] = jsonValue(transform.position());
  entry["rotation"] = jsonValue(transform.eulerAngles());
  entry["scale"] = jsonValue(transform.lossyScale());
  nlohmann::ordered_json components = nlohmann::ordered_json::array();
  for (const auto& component : object.components()) {
    // The transform is itself a component, and its placement is already written above.
    if (component.get() == &transform) continue;
    nlohmann::json fields = nlohmann::json::object();
    component->describe(fields);
    nlohmann::ordered_json described;
    described["type"] = std::string(component->typeName());
    described["enabled"] = component->enabled();
    // The fields come from a plain json object, which sorts its keys, and follow the type and
    // enabled flag. A field named "type" or "enabled" would replace the value set above.
    for (auto& [key, value] : fields.items()) described[key] = value;
    components.push_back(std::move(described));
  }
  entry["components"] = std::move(components);
  return entry;
}

// Seconds of each phase, in frame order, then the whole frame; divided by `frames`.
nlohmann::ordered_json describeProfile(const FrameProfile& profile, double frames) {
  nlohmann::ordered_json entry;
  for (const FramePhase& phase : kFramePhases) entry[phase.name] = profile.*phase.seconds / frames;
  entry["total"] = profile.total / frames;
  // Converted before dividing, so 90 steps over 60 frames give 1.5 rather than 1.
  entry["physicsSteps"] = static_cast<double>(profile.physicsSteps) / frames;
  return entry;
}

}  // namespace

nlohmann::ordered_json dumpState(const Application& app, DumpOptions options) {
  nlohmann::ordered_json dump;
  const Time& time = app.time();
  dump["frame"] = time.frameCount();
  dump["time"] = time.time();
  dump["timeScale"] = jsonValue(time.timeScale());
  dump["fixedDeltaTime"] = jsonValue(time.fixedDeltaTime());
  dump["screen"] = {app.screenWidth(), app.screenHeight()};
  const Scene* scene = app.scene();
  // Without a loaded scene the key stays, with null as its value, and the object list below is
  // empty.
  dump["scene"] = scene ? nlohmann::ordered_json(scene->name()) : nlohmann::ordered_json(nullptr);
  if (options.frameProfile) {
    nlohmann::ordered_json profile;
    profile["frames"] = app.profiledFrames();
    profile["last"] = describeProfile(app.lastProfile(), 1.0);
    const auto frames = static_cast<double>(app.profiledFrames());
    // Before the first finished frame there is no mean, which also avoids dividing by zero.
    if (frames > 0.0) profile["mean"] = describeProfile(app.runProfile(), frames);
    dump["frameProfile"] = std::move(profile);
  }
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  if (scene) {
    for (const auto& object : scene->objects()) objects.push_back(describeObject(*object));
  }
  dump["objects"] = std::move(objects);
  // Only a run that draws has a drawing cost; headless dumps stay as they were.
  if (const std::optional<DrawCost> cost = app.backend().lastDrawCost()) {
    nlohmann::ordered_json drawing;
    drawing["drawCalls"] = cost->drawCalls;
    drawing["fragments"] = cost->fragments;
    drawing["screenPixels"] = cost->screenPixels;
    // Null when the driver could not count (-1) or the screen has no pixels. Otherwise 1843200
    // fragments on 1280x720, which is 921600 pixels, give 2.
    drawing["fragmentsPerPixel"] =
        cost->fragments >= 0 && cost->screenPixels > 0
            ? nlohmann::ordered_json(jsonValue(static_cast<float>(static_cast<double>(cost->fragments) /
                                                                 static_cast<double>(cost->screenPixels))))
            : nlohmann::ordered_json(nullptr);
    dump["drawing"] = std::move(drawing);
  }
  return dump;
}

bool writeDump(const Application& app, const std::string& path, std::string& error, DumpOptions options) {
  // Opening comes before the state is collected, so a path that cannot be opened costs no dump.
  // Earlier content of the file is discarded here.
  std::ofstream file(path, std::ios::trunc);
  if (!file) {
    error = path + ": cannot write file";
    return false;
  }
  file << dumpState(app, options).dump(1) << '\n';
  if (!file) {
    error = path + ": cannot write file";
    return false;
  }
  return true;
}

}  // namespace platform
