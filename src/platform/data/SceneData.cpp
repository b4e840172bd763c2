// Parsing authored JSON and the checked reads that turn it into runtime values.
#include "platform/data/SceneData.hpp"

#include "platform/math/FloatText.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// What a value is, for "found ..." in messages.
std::string describe(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  // Gives the length because arrays are often refused for it: a colour with two channels reads
  // "found an array of 2".
  if (value.is_array()) return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
  if (value.is_object()) return "an object";
  return "an unknown value";
}

// The value as it would be written in JSON (strings quoted), for messages.
std::string jsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// "#RRGGBB" or "#RRGGBBAA", either case.
std::optional<Color> parseHexColor(std::string_view text) {
  // The size is tested first, so an empty text never reaches text[0]. The two lengths stand for
  // three or four channels of two digits behind the '#'.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  Color color{1.0f};
  // Channel n starts at 1 + 2n. For "#FF8000" the loop takes offsets 1, 3 and 5 and stops at 7,
  // giving 1, about 0.502 and 0, while alpha keeps its initial 1.
  for (std::size_t channel = 0; 1 + 2 * channel < text.size(); ++channel) {
    const char* first = text.data() + 1 + 2 * channel;
    unsigned byte = 0;
    const auto [end, error] = std::from_chars(first, first + 2, byte, 16);
    // from_chars stops at the first character that is no hex digit and still succeeds, so "1G"
    // would pass as 1 without the check that both characters were used.
    if (error != std::errc{} || end != first + 2) return std::nullopt;
    color[static_cast<glm::length_t>(channel)] = static_cast<float>(byte) / 255.0f;
  }
  return color;
}

// The 1-based line and column of the byte at `index`; the end of the text
// counts as one past its last character. A newline belongs to the line it ends.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t index) {
  const std::string_view before = text.substr(0, std::min(index, text.size()));
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lastNewline = before.rfind('\n');
  const std::size_t lineStart = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
  return {line, before.size() - lineStart + 1};
}

// nlohmann's what() reads "[json.exception.parse_error.101] parse error at line
// 2, column 12: syntax error ..."; this drops the label and the library's own
// position, keeping what follows.
std::string_view problemText(std::string_view what) {
  if (const std::size_t label = what.find("] "); label != std::string_view::npos) what.remove_prefix(label + 2);
  // Only syntax errors carry a position to cut; for other messages the first ": " could belong to
  // the text itself, so they are kept whole behind the label. The result is a view into what() and
  // has to be copied while the exception lives.
  if (what.starts_with("parse error")) {
    if (const std::size_t colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
  }
  return what;
}

// The text of a regular file of at most kMostDataFileBytes, or why there is none.
std::optional<std::string> readFile(const std::string& path, std::string& problem) {
  std::error_code failure;
  const auto status = std::filesystem::status(path, failure);
  // Set up front as the reason for each plain nullopt below; the more specific cases overwrite it.
  // It is left filled on success too, so it means something only when no text is returned.
  problem = "cannot read file";
  if (!std::filesystem::exists(status)) return std::nullopt;
  // Asked before opening, since opening something like a named pipe could block the caller.
  if (!std::filesystem::is_regular_file(status)) {
    problem = "not a regular file";
    return std::nullopt;
  }
  if (std::filesystem::file_size(path, failure) > kMostDataFileBytes) {
    problem = "larger than " + std::to_string(kMostDataFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    // libstdc++'s file buffer throws when a read fails.
    return std::nullopt;
  }
}

}  // namespace

// ---- DataErrors

bool DataErrors::empty() const { return messages.empty(); }

// Equal messages are kept once, in order of first appearance. DataNode relies on this: every read
// below a missing object repeats that object's message, and only one line remains.
void DataErrors::add(std::string message) {
  if (std::find(messages.begin(), messages.end(), message) == messages.end()) messages.push_back(std::move(message));
}

// Newlines go between messages only, so there is none at the end, and no messages give an empty
// string.
std::string DataErrors::joined() const {
  std::string text;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (i > 0) text += '\n';
    text += messages[i];
  }
  return text;
}

// ---- DataNode: plumbing

DataNode::DataNode(const Json* value, const std::string* file, std::string path, DataErrors* errors)
    : m_value(value), m_file(file), m_path(std::move(path)), m_errors(errors) {}

const std::string& DataNode::path() const { return m_path; }

// Builds "file: field.path: problem"; at the root, whose path is empty, the middle part is dropped
// and it reads "file: problem".
std::string DataNode::message(std::string_view path, std::string_view problem) const {
  std::string text = m_file ? *m_file : std::string();
  text += ": ";
  if (!path.empty()) {
    text += path;
    text += ": ";
  }
  text += problem;
  return text;
}

// Makes a node without a value that remembers why. The reason is not reported here but by
// present(), when somebody actually reads the node, so stepping through absent fields costs no
// message. `missing` tells a field that is not there from a parent of the wrong type.
DataNode DataNode::absentChild(std::string path, std::string absence, bool missing) const {
  DataNode child(nullptr, m_file, std::move(path), m_errors);
  child.m_absence = std::move(absence);
  child.m_missing = missing;
  return child;
}

void DataNode::report(std::string_view problem) const {
  if (m_errors) m_errors->add(message(m_path, problem));
}

// The gate in front of the reads: true means m_value may be dereferenced. Otherwise the stored
// reason is reported, except when it is empty (the root after a failed load) or when the caller
// takes the value as optional and it is merely missing. A parent of the wrong type is reported
// even for optional reads.
bool DataNode::present(bool optional) const {
  if (m_value) return true;
  if (m_errors && !m_absence.empty() && !(optional && m_missing)) m_errors->add(m_absence);
  return false;
}

// Dereferences m_value, so it may be called only once present() has returned true.
void DataNode::reportExpected(std::string_view what) const {
  std::string problem = "expected ";
  problem += what;
  problem += ", found ";
  problem += describe(*m_value);
  report(problem);
}

// A missing parent counts as having no keys and passes quietly, while a parent that is no object
// is reported.
bool DataNode::hasOptional(std::string_view key) const {
  if (!present(true)) return false;
  if (!m_value->is_object()) {
    reportExpected("an object");
    return false;
  }
  // A key holding null counts as there, so the read that follows reports it as the wrong type
  // rather than falling back silently.
  return m_value->contains(key);
}

// ---- DataNode: queries and navigation

bool DataNode::has(std::string_view key) const { return m_value && m_value->is_object() && m_value->contains(key); }

bool DataNode::isNull() const { return m_value && m_value->is_null(); }

bool DataNode::isArray() const { return m_value && m_value->is_array(); }

bool DataNode::isObject() const { return m_value && m_value->is_object(); }

DataNode DataNode::operator[](std::string_view key) const {
  std::string path = m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
  // The child inherits the reason of the first absence above it. With "system" missing, reading
  // "system.shape.radius" complains about "system", not about each step below.
  if (!m_value) return absentChild(std::move(path), m_absence, m_missing);
  if (!m_value->is_object()) {
    // The message names this node, the one with the wrong type, and not the child. Passing false
    // for `missing` keeps optional reads from hiding it.
    return absentChild(std::move(path), message(m_path, "expected an object, found " + describe(*m_value)),
                       false);
  }
  const auto found = m_value->find(key);
  if (found == m_value->end()) {
    // Built before the path is moved into the child, because the message needs it.
    std::string absence = message(path, "missing field");
    return absentChild(std::move(path), std::move(absence), true);
  }
  // The node points into the document's JSON tree and copies none of it, so it must not outlive
  // the document.
  return DataNode(&*found, m_file, std::move(path), m_errors);
}

DataNode DataNode::at(std::size_t index) const {
  // Indices join without a dot, so an element's field reads "children[2].name".
  std::string path = m_path + "[" + std::to_string(index) + "]";
  if (!m_value) return absentChild(std::move(path), m_absence, m_missing);
  if (!m_value->is_array()) {
    return absentChild(std::move(path), message(m_path, "expected an array, found " + describe(*m_value)),
                       false);
  }
  if (index >= m_value->size()) {
    std::string absence = message(path, "missing element");
    return absentChild(std::move(path), std::move(absence), true);
  }
  return DataNode(&(*m_value)[index], m_file, std::move(path), m_errors);
}

// Returns 0 after reporting, so a loop over the elements of a bad value does nothing.
std::size_t DataNode::size() const {
  if (!present()) return 0;
  if (!m_value->is_array()) {
    reportExpected("an array");
    return 0;
  }
  return m_value->size();
}

std::size_t DataNode::sizeIn(std::size_t min, std::size_t max) const {
  const std::size_t count = size();
  // In this case size() has reported the problem already; without the return, a minimum above 0
  // would add a second message about 0 elements.
  if (!m_value || !m_value->is_array()) return 0;
  if (count < min || count > max) {
    report("expected " + std::to_string(min) + " to " + std::to_string(max) + " elements, found " +
           std::to_string(count));
    // A list of the wrong length counts as empty, so the caller does not read part of it.
    return 0;
  }
  return count;
}

// An absent node passes quietly, since this only checks what is written; that a field is required
// shows when it is read.
void DataNode::expectOnly(std::initializer_list<std::string_view> keys) const {
  if (!present(true)) return;
  if (!m_value->is_object()) {
    reportExpected("an object");
    return;
  }
  for (const auto& item : m_value->items()) {
    // Each unknown key is reported under its own path, as in "system.drga: unknown field", and the
    // loop goes on to the rest.
    if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) (*this)[item.key()].report("unknown field");
  }
}

// ---- DataNode: scalars

std::optional<float> DataNode::readFloat() const {
  if (!present()) return std::nullopt;
  if (!m_value->is_number()) {
    reportExpected("a number");
    return std::nullopt;
  }
  const double number = m_value->get<double>();
  // Checked before converting: a double beyond float range has no float value.
  if (!(std::fabs(number) <= static_cast<double>(kFloatMax))) {
    report("number out of float range, found " + jsonText(*m_value));
    return std::nullopt;
  }
  return static_cast<float>(number);
}

std::optional<float> DataNode::readFloatIn(float min, float max) const {
  const std::optional<float> value = readFloat();
  // Both ends are allowed. The comparison is made on the rounded float, the value the caller would
  // get.
  if (value && !(*value >= min && *value <= max)) {
    report("must be between " + defaultFloatText(min) + " and " + defaultFloatText(max) + ", found " +
           defaultFloatText(*value));
    return std::nullopt;
  }
  return value;
}

std::optional<int> DataNode::readInt() const {
  if (!present()) return std::nullopt;
  if (!m_value->is_number()) {
    reportExpected("an integer");
    return std::nullopt;
  }
  const double number = m_value->get<double>();
  // A whole number written with a fraction part is accepted: 3.0 gives 3, while 3.5 is reported.
  if (m_value->is_number_float() && std::trunc(number) != number) {
    report("expected an integer, found " + jsonText(*m_value));
    return std::nullopt;
  }
  // Unsigned values are compared as such: their double form may round into range.
  const bool inRange = m_value->is_number_unsigned()
                           ? m_value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                           : number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
  // Has to come before the casts below, since converting a floating value outside the range of int
  // is undefined.
  if (!inRange) {
    report("integer out of range, found " + jsonText(*m_value));
    return std::nullopt;
  }
  return m_value->is_number_float() ? static_cast<int>(number) : static_cast<int>(m_value->get<int64_t>());
}

// This is the pattern of the as... reads: a problem goes to the error list and the fallback is
// returned, so the caller carries on and further problems are found in the same pass. The fallback
// alone does not tell that something failed; the error list does.
float DataNode::asFloat(float fallback) const { return readFloat().value_or(fallback); }

float DataNode::asFloatIn(float min, float max, float fallback) const {
  return readFloatIn(min, max).value_or(fallback);
}

// Does not go through readFloat, so the value keeps double precision and is not held to the range
// of float.
double DataNode::asDoubleIn(double min, double max, double fallback) const {
  if (!present()) return fallback;
  if (!m_value->is_number()) {
    reportExpected("a number");
    return fallback;
  }
  const double number = m_value->get<double>();
  if (!(number >= min && number <= max)) {
    report("must be between " + jsonText(Json(min)) + " and " + jsonText(Json(max)) + ", found " + jsonText(*m_value));
    return fallback;
  }
  return number;
}

int DataNode::asInt(int fallback) const { return readInt().value_or(fallback); }

// The fallback is returned as it is, without being checked against min and max.
int DataNode::asIntIn(int min, int max, int fallback) const {
  const std::optional<int> value = readInt();
  if (!value) return fallback;
  if (*value < min || *value > max) {
    report("must be between " + std::to_string(min) + " and " + std::to_string(max) + ", found " +
           std::to_string(*value));
    return fallback;
  }
  return *value;
}

bool DataNode::asBool(bool fallback) const {
  if (!present()) return fallback;
  // No conversion from other types: 0, 1 and "true" are reported.
  if (!m_value->is_boolean()) {
    reportExpected("a boolean");
    return fallback;
  }
  return m_value->get<bool>();
}

std::string DataNode::asString(std::string fallback) const {
  if (!present()) return fallback;
  if (!m_value->is_string()) {
    reportExpected("a string");
    return fallback;
  }
  // Taken by reference, so an overlong string is measured without being copied first.
  const auto& text = m_value->get_ref<const std::string&>();
  if (text.size() > kMostStringBytes) {
    report("longer than " + std::to_string(kMostStringBytes) + " characters");
    return fallback;
  }
  return text;
}

// The opt... reads differ from the as... reads in one case only: a key that is not there gives the
// fallback without a message. A key that is there with a bad value is still reported.
float DataNode::optFloat(std::string_view key, float fallback) const {
  return hasOptional(key) ? (*this)[key].asFloat(fallback) : fallback;
}

float DataNode::optFloatIn(std::string_view key, float min, float max, float fallback) const {
  return hasOptional(key) ? (*this)[key].asFloatIn(min, max, fallback) : fallback;
}

int DataNode::optInt(std::string_view key, int fallback) const {
  return hasOptional(key) ? (*this)[key].asInt(fallback) : fallback;
}

bool DataNode::optBool(std::string_view key, bool fallback) const {
  return hasOptional(key) ? (*this)[key].asBool(fallback) : fallback;
}

std::string DataNode::optString(std::string_view key, std::string fallback) const {
  // Only one branch of the conditional runs, so the fallback moved in the first is never the one
  // returned by the second.
  return hasOptional(key) ? (*this)[key].asString(std::move(fallback)) : fallback;
}

// ---- DataNode: vectors and colours

bool DataNode::readElements(float* out, std::size_t count, float min, float max) const {
  bool ok = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<float> element = at(i).readFloatIn(min, max);
    if (element) out[i] = *element;
    ok = ok && element.has_value();
  }
  return ok;
}

bool DataNode::readNumbers(float* out, std::size_t count, float min, float max) const {
  if (!present()) return false;
  // The length is checked first and must match exactly. A wrong one gives a single message about
  // the whole array, where reading on would report each missing element.
  if (!m_value->is_array() || m_value->size() != count) {
    reportExpected("an array of " + std::to_string(count) + " numbers");
    return false;
  }
  return readElements(out, count, min, max);
}

Vec2 DataNode::asVec2(Vec2 fallback) const {
  float v[2] = {};
  // The zeros in `v` never get out: one bad element is enough to return the whole fallback, so a
  // vector is never mixed from file and fallback.
  return readNumbers(v, 2, -kFloatMax, kFloatMax) ? Vec2{v[0], v[1]} : fallback;
}

Vec3 DataNode::asVec3(Vec3 fallback) const { return asVec3In(-kFloatMax, kFloatMax, fallback); }

Vec3 DataNode::asVec3In(float min, float max, Vec3 fallback) const {
  float v[3] = {};
  return readNumbers(v, 3, min, max) ? Vec3{v[0], v[1], v[2]} : fallback;
}

std::optional<Color> DataNode::readColor() const {
  if (!present()) return std::nullopt;
  if (m_value->is_string()) {
    const std::optional<Color> color = parseHexColor(m_value->get_ref<const std::string&>());
    if (!color) report(R"(expected a colour "#RRGGBB" or "#RRGGBBAA", found )" + jsonText(*m_value));
    return color;
  }
  // Anything that is no array counts as 0 channels and lands in the same message as an array of
  // the wrong length.
  const std::size_t channels = m_value->is_array() ? m_value->size() : 0;
  if (channels != 3 && channels != 4) {
    reportExpected(R"(a colour ([r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA"))");
    return std::nullopt;
  }
  // Starting from ones makes a colour of three channels opaque, as only the first three places are
  // overwritten.
  float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Channels run from 0 to 1, unlike the bytes of the hex form: [255, 128, 0] gives two messages,
  // for the elements at 0 and 1.
  if (!readElements(c, channels, 0.0f, 1.0f)) return std::nullopt;
  return Color{c[0], c[1], c[2], c[3]};
}

Color DataNode::asColor(Color fallback) const { return readColor().value_or(fallback); }

// ---- DataNode: curves and gradients

bool DataNode::isListOf(std::string_view what) const {
  // `what` is a singular noun and gets an "s" where a plural is needed, so "key" reads "expected
  // at most ... keys" but "expected at least one key".
  if (!present()) return false;
  if (!m_value->is_array()) {
    report("expected an array of " + std::string(what) + "s, found " + describe(*m_value));
    return false;
  }
  if (m_value->empty()) {
    report("expected at least one " + std::string(what));
    return false;
  }
  // Checked before any element is read, so an endless list costs one message and no key objects.
  if (m_value->size() > kMostKeys) {
    report("expected at most " + std::to_string(kMostKeys) + " " + std::string(what) + "s, found " +
           std::to_string(m_value->size()));
    return false;
  }
  return true;
}

std::optional<Keyframe> DataNode::readKey() const {
  if (!present()) return std::nullopt;
  // The short form [time, value] has no place for tangents and sets both to 0. An array of any
  // other length falls through to the message below, as it is no object either.
  if (m_value->is_array() && m_value->size() == 2) {
    float pair[2] = {};
    if (!readElements(pair, 2, -kFloatMax, kFloatMax)) return std::nullopt;
    return Keyframe{pair[0], pair[1], 0.0f, 0.0f};
  }
  if (!m_value->is_object()) {
    reportExpected(R"(a key ([time, value] or {"time": t, "value": v}))");
    return std::nullopt;
  }
  expectOnly({"time", "value", "inTangent", "outTangent"});
  const std::optional<float> time = (*this)["time"].readFloat();
  const std::optional<float> value = (*this)["value"].readFloat();
  // A tangent left out is 0, but one that is there and bad gives nullopt. That difference is why
  // has() is asked instead of using a fallback, which would hide the failure from the check below.
  const std::optional<float> in = has("inTangent") ? (*this)["inTangent"].readFloat() : 0.0f;
  const std::optional<float> out = has("outTangent") ? (*this)["outTangent"].readFloat() : 0.0f;
  // Tested only after all four reads, so a key with several bad fields reports each of them.
  if (!time || !value || !in || !out) return std::nullopt;
  return Keyframe{*time, *value, *in, *out};
}

AnimationCurve DataNode::asCurve(AnimationCurve fallback) const {
  if (!present()) return fallback;
  if (m_value->is_object()) {
    expectOnly({"linear"});
    float ends[4] = {};  // t0, v0, t1, v1
    // Needs exactly four numbers. A missing "linear" is reported by the same call, since an object
    // without it describes no curve.
    if (!(*this)["linear"].readNumbers(ends, 4, -kFloatMax, kFloatMax)) return fallback;
    return AnimationCurve::linear(ends[0], ends[1], ends[2], ends[3]);
  }
  if (!m_value->is_array()) {
    reportExpected(R"(a curve (an array of keys or {"linear": [t0, v0, t1, v1]}))");
    return fallback;
  }
  if (!isListOf("key")) return fallback;
  std::vector<Keyframe> keys;
  bool ok = true;
  // A bad key does not stop the loop, so the others are still checked.
  for (std::size_t i = 0; i < m_value->size(); ++i) {
    const std::optional<Keyframe> key = at(i).readKey();
    if (key) keys.push_back(*key);
    ok = ok && key.has_value();
  }
  // All or nothing: one bad key discards the whole curve, since a curve made of the remaining keys
  // would run differently from the authored one.
  return ok ? AnimationCurve(std::move(keys)) : fallback;
}

Gradient DataNode::asGradient(Gradient fallback) const {
  if (!present()) return fallback;
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  bool ok = true;
  if (m_value->is_array()) {
    if (!isListOf("colour")) return fallback;
    const std::size_t count = m_value->size();
    for (std::size_t i = 0; i < count; ++i) {
      // Spreads the colours evenly over 0 to 1: three colours land at 0, 0.5 and 1. A single one
      // goes to 0, which also avoids dividing by zero.
      const float time = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
      const std::optional<Color> color = at(i).readColor();
      if (color) {
        colors.push_back({*color, time});
        // In the list form a colour's fourth channel becomes an alpha key at the same time, so
        // fading can be written as [r, g, b, a] entries.
        alphas.push_back({color->a, time});
      }
      ok = ok && color.has_value();
    }
    return ok ? Gradient(std::move(colors), std::move(alphas)) : fallback;
  }
  if (!m_value->is_object()) {
    reportExpected(R"(a gradient ({"colors": [...], "alphas": [...]} or an array of colours))");
    return fallback;
  }
  expectOnly({"colors", "alphas"});
  const DataNode colorList = (*this)["colors"];
  // "colors" is required in the object form; when it is missing, this call reports it.
  if (!colorList.isListOf("colour key")) return fallback;
  for (std::size_t i = 0; i < colorList.m_value->size(); ++i) {
    const DataNode key = colorList.at(i);
    // For a key that is no object, this call and the two reads below produce the same text, and
    // DataErrors keeps one copy.
    key.expectOnly({"color", "time"});
    const std::optional<Color> color = key["color"].readColor();
    const std::optional<float> time = key["time"].readFloatIn(0.0f, 1.0f);
    if (color && time) colors.push_back({*color, *time});
    ok = ok && color && time;
  }
  // "alphas" is optional. Without it the list of alpha keys stays empty; unlike in the list form,
  // the alpha of the colours is not turned into keys here.
  if (has("alphas")) {
    const DataNode alphaList = (*this)["alphas"];
    if (!alphaList.isListOf("alpha key")) return fallback;
    for (std::size_t i = 0; i < alphaList.m_value->size(); ++i) {
      const DataNode key = alphaList.at(i);
      key.expectOnly({"alpha", "time"});
      const std::optional<float> alpha = key["alpha"].readFloatIn(0.0f, 1.0f);
      const std::optional<float> time = key["time"].readFloatIn(0.0f, 1.0f);
      if (alpha && time) alphas.push_back({*alpha, *time});
      ok = ok && alpha && time;
    }
  }
  // `ok` covers both lists, so a bad alpha key discards the colours too.
  return ok ? Gradient(std::move(colors), std::move(alphas)) : fallback;
}

// ---- DataDocument

struct DataDocument::Content {
  std::string fileName;
  // The nodes point into this tree and at fileName. Both live on the heap behind a unique_ptr, so
  // moving the document leaves its nodes valid.
  Json json;
  // Needed because an unparsed `json` is null, just like the value of a text that says null. Only
  // this flag tells a failed load from that legal document.
  bool ok = false;
};

// Keeps the address of `errors`, which therefore has to outlive the document and each node taken
// from it.
DataDocument::DataDocument(std::unique_ptr<Content> content, DataErrors& errors)
    : m_content(std::move(content)), m_errors(&errors) {}

// Defined here, where Content is complete: unique_ptr needs the full type to delete it, and the
// class itself only knows its name.
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;
DataDocument::~DataDocument() = default;

// Does not throw for an unreadable file. The caller gets a document that is not ok, with the
// reason in `errors`, and may read from its root as usual: each read gives its fallback and adds
// no message.
DataDocument DataDocument::load(const std::string& filePath, DataErrors& errors) {
  std::string problem;
  if (const std::optional<std::string> text = readFile(filePath, problem)) return parse(*text, filePath, errors);
  errors.add(filePath + ": " + problem);
  auto content = std::make_unique<Content>();
  content->fileName = filePath;
  return DataDocument(std::move(content), errors);
}

DataDocument DataDocument::parse(std::string_view text, std::string fileName, DataErrors& errors) {
  auto content = std::make_unique<Content>();
  content->fileName = std::move(fileName);
  try {
    content->json = Json::parse(text.begin(), text.end());
    // Reached only if the parser did not throw, so `ok` stays false after either kind of error
    // below.
    content->ok = true;
  } catch (const Json::parse_error& error) {
    // error.byte counts the characters read, the offending one included.
    const auto [line, column] = lineAndColumn(text, error.byte > 0 ? error.byte - 1 : 0);
    // The form is "file:line:column: problem", such as "a.json:2:12: syntax error ...". The
    // problem text is copied into a string here, while the exception it points into is still
    // alive.
    errors.add(content->fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
               std::string(problemText(error.what())));
  } catch (const Json::exception& error) {
    // Not about the syntax (a number too large for a double, for one): no position is known.
    errors.add(content->fileName + ": " + std::string(problemText(error.what())));
  }
  return DataDocument(std::move(content), errors);
}

DataNode DataDocument::root() const {
  // A document that was moved from has no content; its root has neither file nor error list, so
  // reads give their fallbacks in silence.
  if (!m_content) return DataNode(nullptr, nullptr, {}, nullptr);
  // After a syntax error the root is absent without a reason: that error is reported already.
  return DataNode(m_content->ok ? &m_content->json : nullptr, &m_content->fileName, {}, m_errors);
}

// Tells only whether the text was read and parsed. Problems with fields found later go to the
// error list and do not change it.
bool DataDocument::ok() const { return m_content && m_content->ok; }

}  // namespace platform
