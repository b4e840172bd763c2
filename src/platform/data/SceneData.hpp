// Checked reading of authored JSON data (assets/*.json): problems become messages, never exceptions.
#pragma once

#include "platform/math/Curve.hpp"
#include "platform/math/Gradient.hpp"
#include "platform/math/Math.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Bounds every document and read keeps to, so that no file, however broken,
// costs more than a little memory and time to load.
constexpr std::size_t kMostDataFileBytes = std::size_t{16} << 20;
constexpr std::size_t kMostStringBytes = 1024;
constexpr std::size_t kMostKeys = 256;  // keys of one curve or gradient list

// The problems found while loading data, in the order found.
struct DataErrors {
  std::vector<std::string> messages;

  bool empty() const;
  // Adds `message` unless the very same one is already there, so that a missing
  // object read field by field is reported once.
  void add(std::string message);
  // The messages separated by newlines (none after the last).
  std::string joined() const;
};

// A view of one value of a DataDocument: the value, its file name, its path
// from the root ("tiers[3].minMass"; empty for the root) and the DataErrors that
// collect problems. Cheap to copy. Valid only while its document and that
// DataErrors live.
//
// Messages read "file: path: problem" ("file: problem" at the root).
//
// Navigation (operator[], at) never reports. A key that is not there, an index
// past the end, or stepping into something that is not an object / array gives
// an absent node that remembers why, and passes that reason on to its own
// children. Then:
//   - required reads (as*, size) report an absent node's reason ("missing
//     field" at the first key that is not there) or a wrong value at this path,
//     and return the fallback;
//   - optional reads (opt*) return the fallback without a word when the key is
//     not there, even when this whole node is not there; they report a present
//     value of the wrong type, and a node that is there but is not an object;
//   - queries (has, is*, path) never report.
// A document that failed to parse has an absent root that reports nothing more.
class DataNode {
 public:
  const std::string& path() const;

  // Queries.
  bool has(std::string_view key) const;  // an object with that key
  bool isNull() const;
  bool isArray() const;
  bool isObject() const;

  // Navigation.
  DataNode operator[](std::string_view key) const;
  DataNode at(std::size_t index) const;
  // Elements of an array; 0 (and a report) when this is not an array.
  std::size_t size() const;
  // Elements of an array of `min` to `max` elements; 0 (and a report) when
  // this is not one, so that a loop over the list reads nothing of it.
  std::size_t sizeIn(std::size_t min, std::size_t max) const;

  // Required reads. A number must be finite as a float; an integer must be a
  // whole number within int range (2 and 2.0 both are). The *In forms also
  // report a value outside [min, max] ("must be between 0 and 1, found 1.5")
  // and return the fallback for it.
  float asFloat(float fallback = 0) const;
  float asFloatIn(float min, float max, float fallback = 0) const;
  // A number kept as a double (game time, where a float would round), within [min, max].
  double asDoubleIn(double min, double max, double fallback = 0) const;
  int asInt(int fallback = 0) const;
  int asIntIn(int min, int max, int fallback = 0) const;
  bool asBool(bool fallback = false) const;
  std::string asString(std::string fallback = {}) const;
  // A string is at most kMostStringBytes long.
  // [x, y] and [x, y, z]; asVec3In also holds each element to [min, max].
  Vec2 asVec2(Vec2 fallback = {}) const;
  Vec3 asVec3(Vec3 fallback = {}) const;
  Vec3 asVec3In(float min, float max, Vec3 fallback = {}) const;
  // [r, g, b] or [r, g, b, a] with each in [0, 1], or "#RRGGBB" / "#RRGGBBAA"
  // (either case). Alpha defaults to 1.
  Color asColor(Color fallback = Color{1.0f}) const;
  // An array of 1 to kMostKeys keys, each [time, value] (tangents 0) or
  // {"time": t, "value": v, "inTangent": a, "outTangent": b} (tangents
  // optional), or {"linear": [t0, v0, t1, v1]}.
  AnimationCurve asCurve(AnimationCurve fallback = {}) const;
  // {"colors": [{"color": c, "time": t}, ...], "alphas": [{"alpha": a, "time": t}, ...]}
  // with times and alphas in [0, 1], "alphas" optional (alpha 1 throughout
  // without it), or a plain array of colours spread evenly over [0, 1] whose
  // own alphas become the alpha keys. Each list needs 1 to kMostKeys keys.
  Gradient asGradient(Gradient fallback = {}) const;

  // Optional reads of a field of this object.
  float optFloat(std::string_view key, float fallback) const;
  float optFloatIn(std::string_view key, float min, float max, float fallback) const;
  int optInt(std::string_view key, int fallback) const;
  bool optBool(std::string_view key, bool fallback) const;
  std::string optString(std::string_view key, std::string fallback) const;

  // Reports each field of this object that is not among `keys` as "unknown
  // field", to catch typos in authored data. Silent when this node is not there.
  void expectOnly(std::initializer_list<std::string_view> keys) const;
  // Records a problem at this node's path, for checks that only the caller can
  // make ("must be sorted by minMass").
  void report(std::string_view problem) const;

 private:
  friend class DataDocument;
  using Json = nlohmann::ordered_json;

  DataNode(const Json* value, const std::string* file, std::string path, DataErrors* errors);
  std::string message(std::string_view path, std::string_view problem) const;
  DataNode absentChild(std::string path, std::string absence, bool missing) const;
  // True when the node is there; otherwise reports its reason (when it has one
  // and `optional` does not excuse it).
  bool present(bool optional = false) const;
  // Reports "expected <what>, found <kind of this value>".
  void reportExpected(std::string_view what) const;
  // Whether this object has `key`, for optional reads (reports as they do).
  bool hasOptional(std::string_view key) const;

  std::optional<float> readFloat() const;
  std::optional<float> readFloatIn(float min, float max) const;
  std::optional<int> readInt() const;
  // The first `count` elements of this array (known to have them) as numbers in [min, max].
  bool readElements(float* out, std::size_t count, float min, float max) const;
  // This node as an array of exactly `count` numbers in [min, max].
  bool readNumbers(float* out, std::size_t count, float min, float max) const;
  std::optional<Color> readColor() const;
  std::optional<Keyframe> readKey() const;
  // This node as an array of at least one `what` (reports otherwise).
  bool isListOf(std::string_view what) const;

  const Json* m_value = nullptr;      // null when absent
  const std::string* m_file = nullptr;
  std::string m_path;
  std::string m_absence;              // the message an absent node reports; empty for none
  bool m_missing = false;             // absent because a key or element is not there
  DataErrors* m_errors = nullptr;
};

// One parsed JSON file. Nodes point into the document: it must outlive every
// node taken from it (moving the document is fine, nodes stay valid), and the
// DataErrors given to load / parse must outlive both.
class DataDocument {
 public:
  // Reads and parses `filePath`, which also names the file in messages. An
  // unreadable file reports "file: cannot read file", one that is not a
  // regular file or is larger than kMostDataFileBytes says so; a syntax error reports
  // "file:line:column: problem" (1-based, columns counted in bytes).
  static DataDocument load(const std::string& filePath, DataErrors& errors);
  static DataDocument parse(std::string_view text, std::string fileName, DataErrors& errors);

  DataDocument(DataDocument&&) noexcept;
  DataDocument& operator=(DataDocument&&) noexcept;
  ~DataDocument();

  // The top-level value; absent (and silent) when the text did not parse.
  DataNode root() const;
  // The text was read and parsed (problems found by later reads do not count).
  bool ok() const;

 private:
  struct Content;  // on the heap so that nodes' pointers survive a move

  DataDocument(std::unique_ptr<Content> content, DataErrors& errors);

  std::unique_ptr<Content> m_content;
  DataErrors* m_errors = nullptr;
};

}  // namespace platform
