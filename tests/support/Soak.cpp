// The soak script generator and the checks of a soak run.
#include "support/Soak.hpp"

#include "support/Runner.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <iterator>
#include <sstream>
#include <string_view>

namespace testing_support {

namespace {

// Turns a seed into a random input script, runs the game with it and judges the run by its exit
// status, output, final dump and log. Script and checks meet in soakRun: it writes the script,
// starts the executable and passes the dump and log on only if the process itself ended well. The
// checks look for numbers that are not finite, logged errors, positions beyond this distance and
// body counts that disagree. An empty list of problems means a sound run.
constexpr double kFarthest = 1e7;

class Generator {
 public:
  Generator(uint32_t seed, int width, int height) : m_random(seed), m_width(width), m_height(height) {}

  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
  int pick(std::discrete_distribution<int>& weights) { return weights(m_random); }
  const std::string& any(const std::vector<std::string>& names) {
    return names[static_cast<size_t>(uniform(0, static_cast<int>(names.size()) - 1))];
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
  // A point on the screen, or up to a third of it beyond any edge.
  std::string point(bool offScreen) {
    const int marginX = offScreen ? m_width / 3 : 0;
    const int marginY = offScreen ? m_height / 3 : 0;
    return std::to_string(uniform(-marginX, m_width + marginX)) + " " +
           std::to_string(uniform(-marginY, m_height + marginY));
  }
  // Near the edges, where the controls are.
  std::string controlPoint() {
    const int band = 90;
    switch (uniform(0, 3)) {
      case 0: return std::to_string(uniform(0, m_width)) + " " + std::to_string(uniform(0, band));
      case 1: return std::to_string(uniform(0, m_width)) + " " + std::to_string(uniform(m_height - band, m_height));
      case 2: return std::to_string(uniform(0, band)) + " " + std::to_string(uniform(0, m_height));
      default: return std::to_string(uniform(m_width - band, m_width)) + " " + std::to_string(uniform(0, m_height));
    }
  }
  std::string centre() {
    return std::to_string(uniform(m_width / 4, 3 * m_width / 4)) + " " +
           std::to_string(uniform(m_height / 4, 3 * m_height / 4));
  }

 private:
  std::mt19937 m_random;
  int m_width, m_height;
};

constexpr const char* kKeys[] = {"Delete", "Return", "Backspace", "0", "1", "5", "9", "Up", "Down", "Left", "Right"};

// The dump writes a number that is not finite as null: a null among the
// numbers of a vector, or as a mass or a time, is one.
void collectNumbers(const nlohmann::json& value, const std::string& path, std::vector<std::string>& problems) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      // Only these keys must hold a number; a null under another key is not reported here.
      if (child.is_null() && (key == "mass" || key == "time" || key == "timeScale" || key == "fixedDeltaTime")) {
        problems.push_back(path + "." + key + ": not finite");
      }
      collectNumbers(child, path + "." + key, problems);
    }
  } else if (value.is_array()) {
    // One number is enough to make the array count as numeric, so [1, null, 3] reports index 1,
    // while lists of objects or strings are only searched deeper.
    const bool numeric = std::any_of(value.begin(), value.end(), [](const auto& e) { return e.is_number(); });
    for (size_t i = 0; i < value.size(); ++i) {
      const std::string at = path + "[" + std::to_string(i) + "]";
      if (numeric && value[i].is_null()) problems.push_back(at + ": not finite");
      collectNumbers(value[i], at, problems);
    }
  } else if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    problems.push_back(path + ": not finite");
  }
}

}  // namespace

std::string soakScript(uint32_t seed, int64_t frames, const SoakControls& named, int width, int height) {
  Generator g(seed, width, height);
  std::ostringstream script;
  script << "# soak seed " << seed << "\n";
  int64_t planned = 0;
  auto wait = [&](int count) {
    script << "frames " << count << "\n";
    planned += count;
  };
  auto clickIfShown = [&](const std::string& name) {
    script << "click-if-shown " << name << "\n";
    planned += 2;
  };
  // How often each kind of gesture comes, in the order of the cases below.
  std::discrete_distribution<int> gesture({2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 4, 2});
  while (planned < frames) {
    switch (g.pick(gesture)) {
      case 0:
        wait(g.uniform(1, 40));
        break;
      case 1: {  // a drag of any length, anywhere
        const int steps = g.uniform(1, 60);
        script << "drag " << g.uniform(0, 1) << " " << g.point(g.chance(0.3)) << " " << g.point(g.chance(0.4)) << " "
               << steps << "\n";
        planned += steps + 2;
        break;
      }
      case 2:  // a tap near the edges, where the controls are, wherever it lands
        script << "pointer " << g.controlPoint() << "\ndown 0\n";
        wait(1);
        script << "up 0\n";
        wait(g.uniform(1, 3));
        break;
      case 3:  // a right click anywhere
        script << "pointer " << g.point(false) << "\ndown 1\n";
        wait(1);
        script << "up 1\n";
        wait(1);
        break;
      case 4:  // a wheel burst
        for (int i = 0, n = g.uniform(1, 12); i < n; ++i) {
          script << "pointer " << g.point(false) << "\nwheel " << (g.chance(0.5) ? "" : "-") << g.uniform(1, 30) << "\n";
          wait(1);
        }
        break;
      case 5:
        script << "key " << kKeys[g.uniform(0, static_cast<int>(std::size(kKeys)) - 1)] << "\n";
        wait(1);
        break;
      case 6: {
        std::string typed;
        for (int i = 0, n = g.uniform(0, 12); i < n; ++i) typed.push_back(static_cast<char>(g.uniform('a', 'z')));
        script << "text \"" << typed << "\"\n";
        wait(1);
        break;
      }
      case 7: {  // a pinch: two fingers that move apart or together
        script << "touch 0 " << g.centre() << "\ntouch 1 " << g.centre() << "\n";
        for (int i = 0, n = g.uniform(2, 20); i < n; ++i) {
          script << "touch 0 " << g.point(false) << "\ntouch 1 " << g.point(false) << "\n";
          wait(1);
        }
        script << "untouch 1\nuntouch 0\n";
        wait(1);
        break;
      }
      case 8:  // a one-finger touch drag
        script << "touch 0 " << g.point(false) << "\n";
        wait(g.uniform(1, 5));
        script << "touch 0 " << g.point(true) << "\n";
        wait(1);
        script << "untouch 0\n";
        wait(1);
        break;
      case 9:  // away and back; time stays paused until a speed is picked, as users mostly do
        script << "background\n";
        wait(g.uniform(1, 20));
        script << "foreground\n";
        if (g.chance(0.8)) clickIfShown(g.chance(0.7) ? "ResetTime" : "NextFastForward");
        break;
      case 10:  // back to the sandbox (popups, menus and the camera mode left), a tool,
                // then a burst of spawns with it, up to and past the body limit
        for (const std::string& exit : named.exits) clickIfShown(exit);
        clickIfShown("SetInputModeAsEdit");
        // Most tiles sit in closed menus or out of the strip's view: try a few.
        for (int i = 0; i < 3 && !named.tools.empty(); ++i) clickIfShown(g.any(named.tools));
        for (int i = 0, n = g.uniform(5, 40); i < n; ++i) {
          script << "drag 0 " << g.centre() << " " << g.centre() << " " << 2 << "\n";
          planned += 4;
        }
        break;
      case 11:  // a click and hold in the middle, released later
        script << "pointer " << g.centre() << "\ndown 0\n";
        wait(g.uniform(1, 30));
        script << "up 0\n";
        break;
      case 12:  // any named control, when it is on screen
        if (!named.controls.empty()) clickIfShown(g.any(named.controls));
        wait(g.uniform(1, 10));
        break;
      default:  // the time buttons: a speed, or fast-forward straight from a pause
        if (g.chance(0.3)) clickIfShown("PauseTime");
        for (int i = 0, n = g.uniform(0, 4); i < n; ++i) clickIfShown("NextFastForward");
        if (g.chance(0.4)) clickIfShown("ResetTime");
        wait(g.uniform(20, 300));
        break;
    }
  }
  return script.str();
}

SoakControls namedControls(const nlohmann::json& dump) {
  static constexpr std::string_view kPressable[] = {"Button", "Toggle", "Slider", "SelectableButton",
                                                   "ObjectSelectableButton", "TextField"};
  SoakControls named;
  for (const auto& object : dump.value("objects", nlohmann::json::array())) {
    const std::string path = object.value("path", "");
    const std::string name = path.substr(path.rfind('/') + 1);
    bool pressable = false, tile = false;
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      const std::string type = component.value("type", "");
      pressable |= std::find(std::begin(kPressable), std::end(kPressable), type) != std::end(kPressable);
      tile |= type == "SelectableButton";  // the palette's tiles: tools and the openers of their menus
    }
    if (pressable) named.controls.push_back(name);
    if (tile) named.tools.push_back(name);
    if (pressable && (name.starts_with("close") || name.starts_with("back"))) named.exits.push_back(name);
  }
  for (auto* names : {&named.controls, &named.tools, &named.exits}) {
    std::sort(names->begin(), names->end());
    names->erase(std::unique(names->begin(), names->end()), names->end());
  }
  return named;
}

std::vector<std::string> soakProblems(const nlohmann::json& dump, const std::string& log) {
  std::vector<std::string> problems;
  collectNumbers(dump, "dump", problems);
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("error ")) problems.push_back("log: " + line);
  }
  size_t liveBodies = 0;
  double liveMass = 0.0;
  std::optional<size_t> registered, listed;
  std::optional<nlohmann::json> ledger;
  for (const auto& object : dump.value("objects", nlohmann::json::array())) {
    const auto& position = object["position"];
    for (const auto& coordinate : position) {
      if (coordinate.is_number() && std::abs(coordinate.get<double>()) > kFarthest) {
        problems.push_back(object.value("path", std::string("?")) + ": position beyond 10^7");
        break;
      }
    }
    for (const auto& component : object["components"]) {
      const std::string type = component.value("type", "");
      if (type == "GravityForce" && !component.value("isDestroyed", false)) {
        ++liveBodies;
        liveMass += component.value("mass", 0.0);
      }
      if (type == "GravityManager") {
        registered = component.value("objects", size_t{0});
        if (component.contains("massLedger")) ledger = component["massLedger"];
      }
      if (type == "ObjectsScrollList" && component.contains("bodies")) listed = component["bodies"].size();
    }
  }
  if (registered && *registered != liveBodies) {
    problems.push_back("the registry holds " + std::to_string(*registered) + " bodies, the scene " +
                       std::to_string(liveBodies));
  }
  if (ledger) {
    // Masses are written as the shortest text that reads back as the same
    // float, a relative error of at most 2^-24 each.
    const double in = ledger->value("in", 0.0), out = ledger->value("out", 0.0);
    const double expected = in - out - ledger->value("capped", 0.0);
    const double slack = ledger->value("rounding", 0.0) + std::ldexp(liveMass, -24) + 1e-12 * (in + out);
    if (std::abs(liveMass - expected) > slack) {
      problems.push_back("the bodies weigh " + std::to_string(liveMass) + ", spawns, deletions and clean-ups leave " +
                         std::to_string(expected));
    }
  }
  if (registered && listed && *registered != *listed) {
    problems.push_back("the registry holds " + std::to_string(*registered) + " bodies, the list " +
                       std::to_string(*listed));
  }
  return problems;
}

SoakOutcome soakRun(uint32_t seed, int64_t frames, const std::string& dir) {
  const std::string script = dir + "/soak-" + std::to_string(seed) + ".txt";
  const std::string dump = dir + "/soak-" + std::to_string(seed) + ".json";
  const std::string log = dir + "/soak-" + std::to_string(seed) + ".log";
  // The controls of the main scene, whether shown at the start or not: the
  // script clicks each only when it is on screen.
  const std::string first = dir + "/soak-controls.json";
  const RunResult discovery =
      runAccretion({"--headless", "--scene", "main", "--frames", "1", "--dump", first, "--analytics", "off"});
  if (discovery.status != 0) return {{"the discovery run failed:\n" + discovery.output}};
  const auto shown = nlohmann::json::parse(readFile(first), nullptr, false);
  if (shown.is_discarded()) return {{"the discovery run's dump does not parse"}};
  writeFile(script, soakScript(seed, frames, namedControls(shown)));
  const RunResult result = runAccretion({"--headless", "--scene", "main", "--seed", std::to_string(seed), "--script",
                                         script, "--dump", dump, "--log", log, "--analytics", "off"});
  SoakOutcome outcome;
  if (result.status != 0) outcome.problems.push_back("exit status " + std::to_string(result.status) + ":\n" + result.output);
  if (result.output.find("Sanitizer") != std::string::npos) outcome.problems.push_back("sanitizer report:\n" + result.output);
  if (!outcome.problems.empty()) return outcome;
  const auto state = nlohmann::json::parse(readFile(dump), nullptr, false);
  if (state.is_discarded()) return {{"the dump does not parse"}};
  outcome.problems = soakProblems(state, readFile(log));
  if (state.contains("time") && state["time"].is_number()) outcome.gameSeconds = state["time"].get<double>();
  return outcome;
}

}  // namespace testing_support
