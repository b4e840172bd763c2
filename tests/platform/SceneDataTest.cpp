// Tests of the authored-data reader: values, every kind of problem and its exact message.
#include "platform/data/SceneData.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

// The text to parse is handed over separately, so this name matters here only as the prefix of the
// expected messages.
const std::string kFile = "assets/test.json";

// Parses `text` as kFile, runs `read` on the root and returns the messages.
std::vector<std::string> problemsOf(std::string_view text, const std::function<void(const DataNode&)>& read) {
  // Nodes add their problems while they are being read, not just during the parse. The list is
  // therefore declared before the document and read out only after `read` has finished.
  DataErrors errors;
  const DataDocument document = DataDocument::parse(text, kFile, errors);
  // Parse success is not checked here: if a row's JSON were broken, the syntax error would turn up
  // in the returned messages and fail the comparison.
  read(document.root());
  return errors.messages;
}

void expectColor(Color actual, Color expected) {
  // The tolerance absorbs rounding in channels such as 128/255, and the channel number shows which
  // of the four differed.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "channel " << i;
}

TEST(SceneDataTest, ErrorsKeepOneOfEachMessageAndJoinThemByLine) {
  DataErrors errors;
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(errors.joined(), "");
  errors.add("a: missing field");
  errors.add("b: missing field");
  // Repeats the first message after a different one, so dropping duplicates must look at the whole
  // list and not just the last entry. The first occurrence keeps its place in the order.
  errors.add("a: missing field");
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(errors.messages.size(), 2u);
  EXPECT_EQ(errors.joined(), "a: missing field\nb: missing field");
}

TEST(SceneDataTest, ReadsWellFormedValues) {
  DataErrors errors;
  // One document holds a well-formed sample of each kind of value, so a single check at the end
  // can prove that none of the reads reported anything.
  const DataDocument document = DataDocument::parse(R"({
    "name": "Solar System", "count": 8, "whole": 3.0, "mass": 0.03, "big": -2147483648,
    "visible": true, "nothing": null,
    "offset": [1, -2.5], "position": [1, 2, 3],
    "tint": [0.5, 0.25, 1], "glow": [1, 1, 1, 0.5], "hex": "#FF8000", "hexAlpha": "#ff800080",
    "tiers": [{"minMass": 1}, {"minMass": 10}]
  })", kFile, errors);
  // Stops the test here on a syntax error, since the reads below would then yield only fallbacks
  // and bury the real cause under failures.
  ASSERT_TRUE(document.ok());
  const DataNode root = document.root();

  EXPECT_EQ(root["name"].asString(), "Solar System");
  EXPECT_EQ(root["count"].asInt(), 8);
  // 3.0 is written as a floating-point number but has no fraction, so it counts as an integer. The
  // problem table below shows 2.5 being refused.
  EXPECT_EQ(root["whole"].asInt(), 3);
  EXPECT_EQ(root["count"].asFloat(), 8.0f);
  // Compared exactly: the value read has to be the same float that the compiler makes of 0.03f,
  // with no drift on the way through the parser.
  EXPECT_EQ(root["mass"].asFloat(), 0.03f);
  // The lowest int is spelt as a subtraction because C++ reads -2147483648 as a minus sign applied
  // to 2147483648, which does not fit an int.
  EXPECT_EQ(root["big"].asInt(), -2147483647 - 1);
  EXPECT_TRUE(root["visible"].asBool());
  EXPECT_TRUE(root["nothing"].isNull());
  EXPECT_EQ(root["offset"].asVec2(), Vec2(1.0f, -2.5f));
  EXPECT_EQ(root["position"].asVec3(), Vec3(1.0f, 2.0f, 3.0f));
  // Three channels are enough for a colour; the alpha left out becomes 1.
  expectColor(root["tint"].asColor(), {0.5f, 0.25f, 1.0f, 1.0f});
  expectColor(root["glow"].asColor(), {1.0f, 1.0f, 1.0f, 0.5f});
  // Each pair of hex digits is divided by 255, so 80 gives 128/255 and not exactly 0.5. The two
  // hex samples also show that upper and lower case digits are both accepted.
  expectColor(root["hex"].asColor(), {1.0f, 128.0f / 255.0f, 0.0f, 1.0f});
  expectColor(root["hexAlpha"].asColor(), {1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f});
  EXPECT_EQ(root["mass"].asFloatIn(0.0f, 1.0f), 0.03f);
  // 8 is the upper bound itself, so the range includes its ends.
  EXPECT_EQ(root["count"].asIntIn(1, 8), 8);

  const DataNode tiers = root["tiers"];
  EXPECT_TRUE(tiers.isArray());
  ASSERT_EQ(tiers.size(), 2u);
  EXPECT_EQ(tiers.at(1)["minMass"].asFloat(), 10.0f);
  // The path names the place inside the document only. The file name is put in front of it when a
  // problem is reported, as the messages in the next test show.
  EXPECT_EQ(tiers.at(1)["minMass"].path(), "tiers[1].minMass");
  EXPECT_TRUE(tiers.at(0).isObject());
  EXPECT_TRUE(root.has("tiers"));
  EXPECT_FALSE(root.has("moons"));
  // Asking an array for a named field is a plain no and not a problem, unlike reading a field from
  // it. The empty error list below confirms that.
  EXPECT_FALSE(tiers.has("minMass"));

  // Covers the probes as well as the reads: has(), isNull(), isArray() and isObject() must leave
  // no message, even for the absent "moons".
  EXPECT_TRUE(errors.empty()) << errors.joined();
}

TEST(SceneDataTest, ProblemsAndTheirMessages) {
  struct Case {
    const char* what;
    // A std::string and not a plain literal, because the row for an overlong string builds its
    // text at run time: 1025 letters, one more than the limit of 1024.
    std::string json;
    // Performs the read that should fail and drops its result. Returned fallbacks are checked in a
    // test of their own, so this table is about messages alone.
    std::function<void(const DataNode&)> read;
    std::vector<std::string> messages;
  };
  const std::string f = kFile + ": ";
  // The numeric rows sit at type limits. 2147483648 is one above the largest int, and
  // 18446744073709551615 is the largest unsigned 64-bit value, which would turn negative if forced
  // into a signed one. -3e9 is stored as floating point, hence the ".0" in its message. 1e39 fits
  // a double but exceeds the largest float, about 3.4e38.
  const Case cases[] = {
      {"missing field", R"({})", [](const DataNode& r) { r["mass"].asFloat(); }, {f + "mass: missing field"}},
      {"missing parent reported once, where the data stops", R"({})",
       [](const DataNode& r) {
         // Both reads fail at the same place, the absent "camera", so they produce the same text
         // and the error list keeps one copy. A report naming "camera.fov" and "camera.near" would
         // give two messages for one mistake in the data.
         r["camera"]["fov"].asFloat();
         r["camera"]["near"].asFloat();
       },
       {f + "camera: missing field"}},
      {"nested path through arrays", R"({"tiers": [{}, {}, {}, {"minMass": "heavy"}]})",
       [](const DataNode& r) { r["tiers"].at(3)["minMass"].asFloat(); },
       {f + "tiers[3].minMass: expected a number, found a string"}},
      {"index past the end", R"({"tiers": [1]})", [](const DataNode& r) { r["tiers"].at(2).asFloat(); },
       {f + "tiers[2]: missing element"}},
      {"field of a non-object", R"({"camera": 5})", [](const DataNode& r) { r["camera"]["fov"].asFloat(); },
       {f + "camera: expected an object, found a number"}},
      {"element of a non-array", R"({"tiers": {"a": 1}})", [](const DataNode& r) { r["tiers"].at(0).asFloat(); },
       {f + "tiers: expected an array, found an object"}},
      {"size of a non-array", R"({"tiers": "none"})", [](const DataNode& r) { r["tiers"].size(); },
       {f + "tiers: expected an array, found a string"}},
      {"size of a missing array", R"({})", [](const DataNode& r) { r["tiers"].size(); },
       {f + "tiers: missing field"}},
      {"problem at the root", R"([1])", [](const DataNode& r) { r["name"].asString(); },
       {f + "expected an object, found an array of 1"}},
      {"null is not a number", R"({"mass": null})", [](const DataNode& r) { r["mass"].asFloat(); },
       {f + "mass: expected a number, found null"}},
      {"float out of range", R"({"mass": 1e39})", [](const DataNode& r) { r["mass"].asFloat(); },
       {f + "mass: number out of float range, found 1e+39"}},
      {"float outside its bounds", R"({"alpha": 1.5})", [](const DataNode& r) { r["alpha"].asFloatIn(0.0f, 1.0f); },
       {f + "alpha: must be between 0 and 1, found 1.5"}},
      {"not an integer", R"({"count": 2.5})", [](const DataNode& r) { r["count"].asInt(); },
       {f + "count: expected an integer, found 2.5"}},
      {"integer of the wrong type", R"({"count": true})", [](const DataNode& r) { r["count"].asInt(); },
       {f + "count: expected an integer, found a boolean"}},
      {"integer above int", R"({"count": 2147483648})", [](const DataNode& r) { r["count"].asInt(); },
       {f + "count: integer out of range, found 2147483648"}},
      {"huge unsigned integer", R"({"count": 18446744073709551615})", [](const DataNode& r) { r["count"].asInt(); },
       {f + "count: integer out of range, found 18446744073709551615"}},
      {"integer below int", R"({"count": -3e9})", [](const DataNode& r) { r["count"].asInt(); },
       {f + "count: integer out of range, found -3000000000.0"}},
      {"integer outside its bounds", R"({"count": 9})", [](const DataNode& r) { r["count"].asIntIn(1, 8); },
       {f + "count: must be between 1 and 8, found 9"}},
      {"not a boolean", R"({"on": 1})", [](const DataNode& r) { r["on"].asBool(); },
       {f + "on: expected a boolean, found a number"}},
      {"not a string", R"({"name": ["x"]})", [](const DataNode& r) { r["name"].asString(); },
       {f + "name: expected a string, found an array of 1"}},
      {"vector of the wrong length", R"({"p": [1, 2]})", [](const DataNode& r) { r["p"].asVec3(); },
       {f + "p: expected an array of 3 numbers, found an array of 2"}},
      {"vector of the wrong type", R"({"p": {}})", [](const DataNode& r) { r["p"].asVec2(); },
       {f + "p: expected an array of 2 numbers, found an object"}},
      {"vector element", R"({"p": [1, "2", 3]})", [](const DataNode& r) { r["p"].asVec3(); },
       {f + "p[1]: expected a number, found a string"}},
      {"colour channel out of range", R"({"c": [2, 0, -1]})", [](const DataNode& r) { r["c"].asColor(); },
       {f + "c[0]: must be between 0 and 1, found 2", f + "c[2]: must be between 0 and 1, found -1"}},
      {"colour of the wrong length", R"({"c": [1, 0]})", [](const DataNode& r) { r["c"].asColor(); },
       {f + R"(c: expected a colour ([r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA"), found an array of 2)"}},
      {"colour of the wrong type", R"({"c": 3})", [](const DataNode& r) { r["c"].asColor(); },
       {f + R"(c: expected a colour ([r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA"), found a number)"}},
      {"hex colour too short", R"({"c": "#12"})", [](const DataNode& r) { r["c"].asColor(); },
       {f + R"(c: expected a colour "#RRGGBB" or "#RRGGBBAA", found "#12")"}},
      {"hex colour with a bad digit", R"({"c": "#GG0000"})", [](const DataNode& r) { r["c"].asColor(); },
       {f + R"(c: expected a colour "#RRGGBB" or "#RRGGBBAA", found "#GG0000")"}},
      {"hex colour without #", R"({"c": "FF0000"})", [](const DataNode& r) { r["c"].asColor(); },
       {f + R"(c: expected a colour "#RRGGBB" or "#RRGGBBAA", found "FF0000")"}},
      {"unknown fields, in file order", R"({"mass": 1, "maas": 2, "radius": 3, "colour": 4})",
       [](const DataNode& r) { r.expectOnly({"mass", "radius"}); },
       {f + "maas: unknown field", f + "colour: unknown field"}},
      {"expectOnly on a non-object", R"({"body": 1})", [](const DataNode& r) { r["body"].expectOnly({"mass"}); },
       {f + "body: expected an object, found a number"}},
      {"caller's own check", R"({"tiers": []})", [](const DataNode& r) { r["tiers"].report("must not be empty"); },
       {f + "tiers: must not be empty"}},
      {"list longer than its bound", R"({"l": [1, 2, 3]})", [](const DataNode& r) { r["l"].sizeIn(0, 2); },
       {f + "l: expected 0 to 2 elements, found 3"}},
      {"list shorter than its bound", R"({"l": []})", [](const DataNode& r) { r["l"].sizeIn(1, 2); },
       {f + "l: expected 1 to 2 elements, found 0"}},
      {"string longer than any name", "{\"s\": \"" + std::string(1025, 'a') + "\"}",
       [](const DataNode& r) { r["s"].asString(); }, {f + "s: longer than 1024 characters"}},
      {"vector element out of its range", R"({"p": [0, 2, 0]})", [](const DataNode& r) { r["p"].asVec3In(0, 1); },
       {f + "p[1]: must be between 0 and 1, found 2"}},
      {"optional number out of its range", R"({"d": 1e30})",
       [](const DataNode& r) { r.optFloatIn("d", 0, 10, 1); }, {f + "d: must be between 0 and 10, found 1E+30"}},
  };
  // Comparing whole vectors checks number, order and wording together, so an additional message
  // fails a row just as a missing one does. The label in `what` tells which row it was.
  for (const Case& c : cases) EXPECT_EQ(problemsOf(c.json, c.read), c.messages) << c.what;
}

TEST(SceneDataTest, FailedReadsReturnTheFallback) {
  DataErrors errors;
  // Three fields are enough to provoke the failures: a string, a number that is too large for the
  // ranges asked for, and an array that is too short for a vector.
  const DataDocument document = DataDocument::parse(R"({"s": "x", "n": 5, "p": [1]})", kFile, errors);
  const DataNode root = document.root();
  EXPECT_EQ(root["s"].asFloat(7.5f), 7.5f);
  EXPECT_EQ(root["s"].asInt(-1), -1);
  // 5 lies outside 0 to 3, and the result is the fallback 2, not the nearest bound 3: values out
  // of range are replaced, not clamped.
  EXPECT_EQ(root["n"].asIntIn(0, 3, 2), 2);
  EXPECT_EQ(root["n"].asFloatIn(0.0f, 2.5f, 1.5f), 1.5f);
  EXPECT_EQ(root["n"].asBool(true), true);
  EXPECT_EQ(root["n"].asString("none"), "none");
  EXPECT_EQ(root["p"].asVec3(Vec3{4.0f}), Vec3{4.0f});
  expectColor(root["missing"].asColor(Color{0.0f, 0.0f, 0.0f, 1.0f}), {0.0f, 0.0f, 0.0f, 1.0f});
  // Curves and gradients are compared through a sample. A constant curve and a solid gradient have
  // the same value at any time, so time 0 is enough to recognise the fallback.
  EXPECT_EQ(root["n"].asCurve(AnimationCurve::constant(3.0f)).evaluate(0.0f), 3.0f);
  EXPECT_EQ(root["n"].asGradient(Gradient::solid(Color{0.5f})).evaluate(0.0f), Color{0.5f});
  // A size of 0 means that a loop over the elements of a wrongly typed field simply does nothing,
  // after the one report.
  EXPECT_EQ(root["s"].size(), 0u);
  // One message for each read above. They can be counted because all the texts differ: "s" read as
  // a float asks for a number, while "s" read as an int asks for an integer. Equal texts would
  // have been merged.
  EXPECT_EQ(errors.messages.size(), 11u);
}

TEST(SceneDataTest, OptionalReads) {
  struct Case {
    const char* what;
    const char* json;
    // These readers contain expectations of their own, so a row checks the returned values during
    // the read and the messages afterwards.
    std::function<void(const DataNode&)> read;
    std::vector<std::string> messages;
  };
  const std::string f = kFile + ": ";
  const Case cases[] = {
      {"present values are read", R"({"fov": 45, "n": 3, "on": true, "name": "Sun"})",
       [](const DataNode& r) {
         EXPECT_EQ(r.optFloat("fov", 60.0f), 45.0f);
         EXPECT_EQ(r.optInt("n", 1), 3);
         EXPECT_TRUE(r.optBool("on", false));
         EXPECT_EQ(r.optString("name", "x"), "Sun");
       },
       {}},
      {"absent keys give the fallback quietly", R"({})",
       [](const DataNode& r) {
         // The key is absent, which an optional read accepts without a message. The same absence
         // is reported as a missing field when the value is read through asFloat().
         EXPECT_EQ(r.optFloat("fov", 60.0f), 60.0f);
         EXPECT_EQ(r.optInt("n", 1), 1);
         EXPECT_FALSE(r.optBool("on", false));
         EXPECT_EQ(r.optString("name", "x"), "x");
       },
       {}},
      {"a missing parent is quiet too", R"({})",
       [](const DataNode& r) {
         // Indexing a missing "camera" still gives a node that can be used, and nothing is
         // reported until a read demands a value. That lets a whole optional section be left out
         // without a check for it first.
         EXPECT_EQ(r["camera"].optFloat("fov", 60.0f), 60.0f);
         r["camera"].expectOnly({"fov"});
       },
       {}},
      {"present with the wrong type", R"({"fov": "wide", "n": 1.5})",
       [](const DataNode& r) {
         // Optional covers absence only. A key that is present with the wrong type is reported,
         // and the fallback is returned as well, so the caller can carry on.
         EXPECT_EQ(r.optFloat("fov", 60.0f), 60.0f);
         EXPECT_EQ(r.optInt("n", 1), 1);
       },
       {f + "fov: expected a number, found a string", f + "n: expected an integer, found 1.5"}},
      {"a parent that is not an object", R"({"camera": [1]})",
       [](const DataNode& r) { EXPECT_EQ(r["camera"].optFloat("fov", 60.0f), 60.0f); },
       {f + "camera: expected an object, found an array of 1"}},
      {"a grandparent that is not an object", R"({"camera": 2})",
       [](const DataNode& r) { EXPECT_EQ(r["camera"]["lens"].optFloat("fov", 60.0f), 60.0f); },
       {f + "camera: expected an object, found a number"}},
  };
  for (const Case& c : cases) EXPECT_EQ(problemsOf(c.json, c.read), c.messages) << c.what;
}

TEST(SceneDataTest, CurveForms) {
  DataErrors errors;
  // "pairs" is deliberately out of time order, "keys" leaves out one tangent, and "mixed" uses
  // both key forms in the same array.
  const DataDocument document = DataDocument::parse(R"({
    "pairs": [[1, 10], [0, 5]],
    "keys": [{"time": 0, "value": 1, "outTangent": 2}, {"time": 1, "value": 3, "inTangent": -1, "outTangent": 4}],
    "line": {"linear": [0, 0, 2, 10]},
    "mixed": [[0, 1], {"time": 2, "value": 0}]
  })", kFile, errors);
  const DataNode root = document.root();

  // Keys come out sorted by time, so the pair [0, 5] moves to the front. A pair has no place for
  // tangents, and both become 0.
  EXPECT_EQ(root["pairs"].asCurve().keys(), (std::vector<Keyframe>{{0, 5, 0, 0}, {1, 10, 0, 0}}));
  // A keyframe lists time, value, incoming and outgoing tangent. The first key gives no
  // "inTangent", which therefore reads as 0, while its "outTangent" of 2 is kept.
  EXPECT_EQ(root["keys"].asCurve().keys(), (std::vector<Keyframe>{{0, 1, 0, 2}, {1, 3, -1, 4}}));
  // The expectation is built by AnimationCurve::linear itself, so the test does not depend on how
  // the tangents of a straight line are worked out.
  EXPECT_EQ(root["line"].asCurve().keys(), AnimationCurve::linear(0, 0, 2, 10).keys());
  EXPECT_EQ(root["mixed"].asCurve().keys(), (std::vector<Keyframe>{{0, 1, 0, 0}, {2, 0, 0, 0}}));
  EXPECT_TRUE(errors.empty()) << errors.joined();
}

TEST(SceneDataTest, CurveProblems) {
  struct Case {
    const char* json;
    std::vector<std::string> messages;
  };
  // Ends at the field name without a colon, so that a row can continue the path, as in "c[0][1]",
  // or go straight on to the message.
  const std::string f = kFile + ": c";
  // The last row gives two messages for one misspelt key: "lin" is unknown, and "linear" is then
  // missing. Their order is part of the expectation, with the unknown field first.
  const Case cases[] = {
      {R"({"c": 3})", {f + R"(: expected a curve (an array of keys or {"linear": [t0, v0, t1, v1]}), found a number)"}},
      {R"({"c": []})", {f + ": expected at least one key"}},
      {R"({"c": [[0, 1, 2]]})", {f + R"([0]: expected a key ([time, value] or {"time": t, "value": v}), found an array of 3)"}},
      {R"({"c": [[0, "a"]]})", {f + "[0][1]: expected a number, found a string"}},
      {R"({"c": [{"time": 0}]})", {f + "[0].value: missing field"}},
      {R"({"c": [{"time": 0, "value": 1, "inTangent": "flat"}]})", {f + "[0].inTangent: expected a number, found a string"}},
      {R"({"c": [{"time": 0, "value": 1, "tangent": 0}]})", {f + "[0].tangent: unknown field"}},
      {R"({"c": {"linear": [0, 1]}})", {f + ".linear: expected an array of 4 numbers, found an array of 2"}},
      {R"({"c": {"lin": [0, 1, 2, 3]}})", {f + ".lin: unknown field", f + ".linear: missing field"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(problemsOf(c.json, [](const DataNode& r) { r["c"].asCurve(); }), c.messages) << c.json;
  }
}

TEST(SceneDataTest, GradientForms) {
  DataErrors errors;
  // "keyed" lists blue at time 1 before red at time 0, and its alpha track has a single key. The
  // two tracks have separate times, so they need not match in length.
  const DataDocument document = DataDocument::parse(R"({
    "keyed": {"colors": [{"color": "#0000FF", "time": 1}, {"color": [1, 0, 0], "time": 0}],
              "alphas": [{"alpha": 0.5, "time": 0.5}]},
    "opaque": {"colors": [{"color": [0, 1, 0, 0.2], "time": 0}]},
    "spread": ["#FF000000", [0, 1, 0], "#0000FF80"],
    "single": ["#808080"]
  })", kFile, errors);
  const DataNode root = document.root();

  const Gradient keyed = root["keyed"].asGradient();
  // Halfway between red at 0 and blue at 1 gives (0.5, 0, 0.5). The alpha of 0.5 comes from the
  // only alpha key.
  expectColor(keyed.evaluate(0.5f), {0.5f, 0.0f, 0.5f, 0.5f});
  ASSERT_EQ(keyed.colorKeys().size(), 2u);
  // The first key is the red one although the file lists it second: colour keys are sorted by
  // time.
  EXPECT_EQ(keyed.colorKeys()[0].time, 0.0f);

  // Without "alphas", a colour's own alpha is not used: the gradient is opaque.
  expectColor(root["opaque"].asGradient().evaluate(0.0f), {0.0f, 1.0f, 0.0f, 1.0f});

  // A plain list is spread over 0, 0.5, 1 and keeps each colour's alpha.
  const Gradient spread = root["spread"].asGradient();
  // The list mixes colour notations. The last two hex digits of "#FF000000" are the alpha, so the
  // gradient starts as fully transparent red.
  expectColor(spread.evaluate(0.0f), {1.0f, 0.0f, 0.0f, 0.0f});
  // The middle colour has only three channels, so its alpha is the default 1, and it lands at 0.5
  // because it is the second of three.
  expectColor(spread.evaluate(0.5f), {0.0f, 1.0f, 0.0f, 1.0f});
  expectColor(spread.evaluate(1.0f), {0.0f, 0.0f, 1.0f, 128.0f / 255.0f});
  // With one colour there is nothing to spread or blend, and the gradient has that colour at 0.7
  // as well.
  expectColor(root["single"].asGradient().evaluate(0.7f), {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f});

  EXPECT_TRUE(errors.empty()) << errors.joined();
}

TEST(SceneDataTest, GradientProblems) {
  struct Case {
    const char* json;
    std::vector<std::string> messages;
  };
  const std::string f = kFile + ": g";
  // "colors" is required while "alphas" may be left out, as the test above shows. An "alphas" list
  // that is present but empty is still refused, and so is the near miss "alpha", which would
  // otherwise be ignored in silence.
  const Case cases[] = {
      {R"({"g": "red"})",
       {f + R"(: expected a gradient ({"colors": [...], "alphas": [...]} or an array of colours), found a string)"}},
      {R"({"g": []})", {f + ": expected at least one colour"}},
      {R"({"g": ["#FF0000", 4]})",
       {f + R"([1]: expected a colour ([r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA"), found a number)"}},
      {R"({"g": {}})", {f + ".colors: missing field"}},
      {R"({"g": {"colors": {}}})", {f + ".colors: expected an array of colour keys, found an object"}},
      {R"({"g": {"colors": [{"color": "#FF0000", "time": 2}]}})", {f + ".colors[0].time: must be between 0 and 1, found 2"}},
      {R"({"g": {"colors": [{"color": "#FF0000"}]}})", {f + ".colors[0].time: missing field"}},
      {R"({"g": {"colors": [{"color": "#FF0000", "time": 0, "alpha": 1}]}})", {f + ".colors[0].alpha: unknown field"}},
      {R"({"g": {"colors": [{"color": "#FF0000", "time": 0}], "alphas": []}})", {f + ".alphas: expected at least one alpha key"}},
      {R"({"g": {"colors": [{"color": "#FF0000", "time": 0}], "alphas": [{"alpha": -0.5, "time": 0}]}})",
       {f + ".alphas[0].alpha: must be between 0 and 1, found -0.5"}},
      {R"({"g": {"colors": [{"color": "#FF0000", "time": 0}], "alpha": []}})", {f + ".alpha: unknown field"}},
  };
  for (const Case& c : cases) {
    // The JSON text itself labels a failing row here, since the samples are short enough to
    // recognise.
    EXPECT_EQ(problemsOf(c.json, [](const DataNode& r) { r["g"].asGradient(); }), c.messages) << c.json;
  }
}

TEST(SceneDataTest, SyntaxErrorsGiveLineAndColumn) {
  struct Case {
    const char* text;
    std::string message;
  };
  // Lines and columns count from 1. In the first text the second line is `  "a": [1, 2,}`, whose
  // fourteenth character is the brace, hence 2:14. The unclosed string is four characters long and
  // is reported at column 5, just past its end. 1e400 is valid syntax but too large for a double,
  // and its message carries no position.
  const Case cases[] = {
      {"{\n  \"a\": [1, 2,}\n}",
       kFile + ":2:14: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
      {"{\"a\": 1} x", kFile + ":1:10: syntax error while parsing value - invalid literal; last read: '1} x'; expected end of input"},
      // The bad literal ends at a newline: the position stays on its own line.
      {"{\n  \"b\": tru\n}", kFile + ":2:11: syntax error while parsing value - invalid literal; last read: '\"b\": tru<U+000A>'"},
      {"", kFile + ":1:1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"[1,\n2,\n\"abc", kFile + ":3:5: syntax error while parsing value - invalid string: missing closing quote; last read: '\"abc'"},
      {"{\"big\": 1e400}", kFile + ": number overflow parsing '1e400'"},
  };
  for (const Case& c : cases) {
    DataErrors errors;
    const DataDocument document = DataDocument::parse(c.text, kFile, errors);
    EXPECT_FALSE(document.ok()) << c.text;
    // Reading a broken document adds nothing to the one syntax error.
    document.root()["a"].asFloat();
    // An empty list of allowed fields would object to anything in a real object, which makes this
    // a strict check that a broken document stays quiet.
    document.root().expectOnly({});
    EXPECT_EQ(errors.messages, std::vector<std::string>{c.message}) << c.text;
  }
}

TEST(SceneDataTest, LoadReadsFilesAndReportsUnreadableOnes) {
  const testing_support::ScratchDir dir;
  const std::string good = dir.file("good.json");
  // The file has to be written before the load below; file() above is used only to get its path.
  dir.write("good.json", R"({"mass": 2})");

  DataErrors errors;
  const DataDocument loaded = DataDocument::load(good, errors);
  EXPECT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.root()["mass"].asFloat(), 2.0f);
  // A missing field read after loading is reported under the path given to load(), so the message
  // leads to the right file.
  loaded.root()["radius"].asFloat();
  EXPECT_EQ(errors.messages, std::vector<std::string>{good + ": radius: missing field"});

  // Read neither forever (a device) nor into all of memory (a huge file).
  const std::string huge = dir.file("huge.json");
  // The file must exist before it can be resized, hence the empty write first.
  dir.write("huge.json", "");
  // 16 shifted left by 20 is 16777216 bytes, exactly 16 MiB, and one more byte crosses the limit.
  // Resizing sets the length without the test having to build that much text in memory.
  std::filesystem::resize_file(huge, (std::uintmax_t{16} << 20) + 1);
  const std::pair<std::string, std::string> cases[] = {
      {dir.file("absent.json"), "cannot read file"},
      {dir.path().string(), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {huge, "larger than 16 MiB"},
  };
  for (const auto& [path, problem] : cases) {
    // A new list per path, so the comparison below sees only what this load and the read after it
    // have added.
    DataErrors unreadable;
    const DataDocument document = DataDocument::load(path, unreadable);
    EXPECT_FALSE(document.ok()) << path;
    // As with a syntax error, reading from a document that failed to load adds no second message.
    document.root()["mass"].asFloat();
    EXPECT_EQ(unreadable.messages, std::vector<std::string>{path + ": " + problem});
  }
}

TEST(SceneDataTest, NodesOutliveAMoveOfTheirDocument) {
  DataErrors errors;
  // Left non-const, unlike the documents in the other tests, because it is moved from below.
  DataDocument first = DataDocument::parse(R"({"body": {"mass": 4}})", kFile, errors);
  const DataNode root = first.root();
  const DataNode body = root["body"];
  // The nodes were taken from `first` and must still find their data now that `second` owns it.
  // Nodes that pointed at the document object itself would be left looking at a moved-from one.
  DataDocument second = std::move(first);
  // Two cases are checked: walking down afresh from the old root, and using a child node that was
  // already obtained before the move.
  EXPECT_EQ(root["body"]["mass"].asFloat(), 4.0f);
  EXPECT_EQ(body["mass"].asFloat(), 4.0f);
  EXPECT_TRUE(second.ok());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace platform
