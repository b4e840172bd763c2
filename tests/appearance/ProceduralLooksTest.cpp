// Tests of the procedural looks: the catalogue, layouts, seeding, the features that make each look itself,
// and the authored materials that name them.
#include "appearance/looks/ProceduralLooks.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/Resources.hpp"
#include "support/SharedLooks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace accretion {
namespace {

using platform::Color;
using platform::Log;
using platform::LogLevel;
using platform::LogRecorder;
using platform::Material;
using platform::MaterialKind;
using platform::MaterialPtr;
using platform::Resources;
using platform::ResourceSettings;
using platform::Texture;
using platform::TexturePtr;
using platform::TextureWrap;

// substr cuts its count to what is left of the text, so a name shorter than the prefix compares
// unequal instead of throwing.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Anything outside the three listed families counts as a surface map, including names without a
// slash such as "ice", "clouds" and "blackhole". A new family that is not a map has to be excluded
// here, or the layout and seam tests will hold it to the rules for maps.
bool isSurface(std::string_view look) {
  return !startsWith(look, "ring/") && !startsWith(look, "icon/") && !startsWith(look, "ui/");
}

Color meanColor(const Texture& texture) {
  // Summed in double because a map has tens of thousands of pixels, and a float total would drop
  // low bits as it grows. Colour is not weighted by alpha, so transparent pixels count as much as
  // opaque ones.
  glm::dvec4 sum(0.0);
  for (int y = 0; y < texture.height; ++y) {
    for (int x = 0; x < texture.width; ++x) sum += glm::dvec4(texture.pixel(x, y));
  }
  return Color(sum / static_cast<double>(texture.width * texture.height));
}

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Mean colour over a small patch around a map point given in degrees of
// latitude and of longitude from the map's left edge.
Color patch(const Texture& texture, float latDeg, float lonDeg) {
  Color sum(0.0f);
  int count = 0;
  // Steps of 1.0 are exact in float, so both loops reach +2 and the patch has 5 x 5 = 25 samples.
  // Averaging them keeps one noisy pixel from deciding a landmark test.
  for (float dLat = -2.0f; dLat <= 2.0f; dLat += 1.0f) {
    for (float dLon = -2.0f; dLon <= 2.0f; dLon += 1.0f) {
      // Longitude 0 to 360 maps to u 0 to 1, and latitude -90 to 90 maps to v 0 to 1. For example,
      // latitude 22 and longitude 190 give u = 0.528 and v = 0.622. A centre within two degrees of
      // a pole or of the map's edge would sample outside that range.
      sum += texture.sample({(lonDeg + dLon) / 360.0f, (latDeg + dLat + 90.0f) / 180.0f});
      ++count;
    }
  }
  return sum / static_cast<float>(count);
}

// Mean absolute difference of two columns (or rows) of RGBA bytes.
double lineDifference(const Texture& texture, bool columns, int a, int b) {
  const int length = columns ? texture.height : texture.width;
  double sum = 0.0;
  for (int i = 0; i < length; ++i) {
    const Color pa = columns ? texture.pixel(a, i) : texture.pixel(i, a);
    const Color pb = columns ? texture.pixel(b, i) : texture.pixel(i, b);
    // The four channel differences are added but not divided by four, so two lines that differ by
    // 0.01 in every channel give 0.04. The tolerance in the seam test is on this scale.
    for (int k = 0; k < 4; ++k) sum += std::fabs(pa[k] - pb[k]);
  }
  return sum / length;
}

// Every look made once for the suite (seed 1), for the tests that only read pixels.
class ProceduralLooksTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, so the cost of making the whole
  // catalogue is paid once. The tests share the result and must not change it; those that need
  // another seed or an empty cache make their own catalogue.
  static void SetUpTestSuite() {
    s_looks = new ProceduralLooks(1);
    s_looks->generateAll();
  }
  static void TearDownTestSuite() {
    delete s_looks;
    s_looks = nullptr;
  }
  // The name must be in the catalogue, since an unknown one gives a null pointer that is
  // dereferenced here. The reference outlives the returned pointer only because the catalogue
  // keeps its textures cached until TearDownTestSuite.
  static const Texture& look(std::string_view name) { return *s_looks->look(name); }

  static ProceduralLooks* s_looks;
};

ProceduralLooks* ProceduralLooksTest::s_looks = nullptr;

TEST_F(ProceduralLooksTest, CatalogueHasEveryLookTheGameNames) {
  // Vectors compare element by element, so the order counts as well as the names: a look added to
  // the catalogue must be entered here at the same position.
  const std::vector<std::string_view> expected = {
      "rock/grey",     "rock/cratered",  "rock/dark",      "ice",           "lava",           "temperate",
      "desert",        "gas/tan",        "gas/amber",      "gas/teal",      "gas/violet",     "star/brown",
      "star/red",      "star/yellow",    "star/blue",      "blackhole",     "planet/mercury", "planet/venus",
      "planet/earth",  "planet/mars",    "planet/jupiter", "planet/saturn", "planet/uranus",  "planet/neptune",
      "planet/ceres",  "planet/pluto",   "moon/moon",      "moon/io",       "moon/europa",    "moon/ganymede",
      "moon/callisto", "moon/enceladus", "moon/tethys",    "moon/dione",    "moon/rhea",      "moon/titan",
      "moon/iapetus",  "clouds",         "ring/saturn",    "ring/dusty",    "ring/ice",       "ring/accretion", "icon/planet",
      "icon/star",     "icon/blackhole", "ui/white",       "ui/rounded",    "ui/circle",      "ui/hitRing",    "ui/glow",
      "ui/arrowHead",  "ui/arrowBody"};
  EXPECT_EQ(ProceduralLooks::lookNames(), expected);
}

TEST_F(ProceduralLooksTest, LooksAreMadeOnceAndUnknownNamesGiveNothing) {
  // A fresh catalogue without generateAll, so the first request has to make the look and the later
  // ones have to find it.
  ProceduralLooks looks;
  const TexturePtr first = looks.look("moon/io");
  ASSERT_TRUE(first);
  EXPECT_EQ(looks.look("moon/io"), first);
  // A name put together at run time has a different address from the literal, so this passes only
  // if the lookup goes by the characters.
  EXPECT_EQ(looks.look(std::string("moon/") + "io"), first);
  // Near misses: a family without a member, a trailing slash, other capitals, a prefixed name and
  // a colour that does not exist. Matching has to be exact, with no trimming or folding of case.
  for (std::string_view unknown : {"", "moon", "moon/io/", "Moon/Io", "procedural:moon/io", "gas/green"}) {
    EXPECT_EQ(looks.look(unknown), nullptr) << unknown;
  }
}

TEST_F(ProceduralLooksTest, EveryLookHasTheSizeAndWrapOfItsLayout) {
  struct Layout {
    int width, height;
    TextureWrap wrap;
  };
  // The order of the checks matters. "clouds" also passes isSurface and would be expected at 256 x
  // 128 if it were not caught first, and the two odd-sized ui sprites must come before the 64 x 64
  // fallback.
  auto layoutOf = [](std::string_view look) -> Layout {
    if (look == "clouds") return {512, 256, TextureWrap::Repeat};
    if (isSurface(look)) return {256, 128, TextureWrap::Repeat};
    if (startsWith(look, "ring/")) return {512, 16, TextureWrap::Clamp};
    if (look == "ui/white") return {4, 4, TextureWrap::Clamp};
    if (look == "ui/arrowBody") return {32, 16, TextureWrap::Clamp};
    return {64, 64, TextureWrap::Clamp};
  };
  for (std::string_view look : ProceduralLooks::lookNames()) {
    const TexturePtr texture = s_looks->look(look);
    ASSERT_TRUE(texture) << look;
    const Layout layout = layoutOf(look);
    EXPECT_EQ(texture->name, look);
    EXPECT_EQ(texture->width, layout.width) << look;
    EXPECT_EQ(texture->height, layout.height) << look;
    EXPECT_EQ(texture->wrap, layout.wrap) << look;
    EXPECT_EQ(texture->pixels.size(), static_cast<size_t>(texture->width * texture->height * 4)) << look;
    EXPECT_EQ(texture->mipmaps, !startsWith(look, "ui/")) << look;
  }
}

TEST_F(ProceduralLooksTest, SameSeedSamePixelsOtherSeedOtherNoise) {
  // Neither catalogue calls generateAll, so each look is made at its first request. Equal pixels
  // therefore also show that making looks one by one gives the same result as making them all at
  // once.
  ProceduralLooks same(1), other(2);
  for (std::string_view look : ProceduralLooks::lookNames()) {
    const TexturePtr mine = s_looks->look(look), twin = same.look(look);
    EXPECT_NE(mine, twin) << look;  // separate caches
    EXPECT_EQ(mine->pixels, twin->pixels) << look;
  }
  // Noise follows the seed; drawn shapes do not (one look of each recipe).
  for (std::string_view look : {"rock/grey", "ice", "lava", "temperate", "gas/teal", "star/red", "blackhole",
                                "planet/earth", "planet/jupiter", "moon/io", "moon/europa", "clouds", "ring/saturn"}) {
    EXPECT_NE(s_looks->look(look)->pixels, other.look(look)->pixels) << look;
  }
  for (std::string_view look : {"icon/star", "ui/rounded", "ui/glow"}) {
    EXPECT_EQ(s_looks->look(look)->pixels, other.look(look)->pixels) << look;
  }
}

TEST_F(ProceduralLooksTest, SurfaceMapsJoinAcrossTheDateLineAndRingsAroundTheRing) {
  for (std::string_view look : ProceduralLooks::lookNames()) {
    const bool surface = isSurface(look);
    if (!surface && !startsWith(look, "ring/")) continue;
    // The class name is needed because the loop variable look hides the fixture's method of the
    // same name.
    const Texture& texture = ProceduralLooksTest::look(look);
    // The seam (last line against the first) must look like any neighbouring pair.
    const int lines = surface ? texture.width : texture.height;
    // Maps are compared by columns, since they wrap in x, and rings by rows, since their height
    // runs around the ring. The average over the lines - 1 inner pairs is the yardstick, so a busy
    // look is allowed a larger step at its seam than a smooth one.
    double typical = 0.0;
    for (int i = 0; i + 1 < lines; ++i) typical += lineDifference(texture, surface, i, i + 1);
    typical /= lines - 1;
    // The constant keeps the limit above zero for looks whose neighbouring lines hardly differ.
    // With a typical difference of 0.01 the seam may reach 0.05.
    EXPECT_LE(lineDifference(texture, surface, lines - 1, 0), 3.0 * typical + 0.02) << look;
  }
}

TEST_F(ProceduralLooksTest, StarsLookHotterAlongTheSequence) {
  const std::vector<std::string_view> sequence = {"star/brown", "star/red", "star/yellow", "star/blue"};
  std::vector<Color> means;
  for (std::string_view look : sequence) means.push_back(meanColor(*s_looks->look(look)));
  // Starts at 1 because each star is compared with the one before it. Dividing by red compares hue
  // apart from brightness: if one star has green/red of 0.3, the next must exceed 0.4, while
  // blue/red only has to grow.
  for (size_t i = 1; i < means.size(); ++i) {
    // Cooler stars are redder: green and blue catch up with red as they heat up.
    EXPECT_GT(means[i].g / means[i].r, means[i - 1].g / means[i - 1].r + 0.1f) << sequence[i];
    EXPECT_GT(means[i].b / means[i].r, means[i - 1].b / means[i - 1].r) << sequence[i];
  }
  // And brighter, up to the yellow star (a blue star's red is lower).
  EXPECT_LT(luminance(means[0]), luminance(means[1]));
  EXPECT_LT(luminance(means[1]), luminance(means[2]));
  EXPECT_LT(luminance(means[0]), 0.25f);
  EXPECT_GT(means[3].b, means[3].r);
}

TEST_F(ProceduralLooksTest, PalettesOfSimilarLooksStayApart) {
  const std::vector<std::vector<std::string_view>> families = {
      {"gas/tan", "gas/amber", "gas/teal", "gas/violet"},
      {"rock/grey", "rock/cratered", "rock/dark", "ice", "lava", "temperate", "desert"},
      {"planet/jupiter", "planet/saturn", "planet/uranus", "planet/neptune"},
      {"moon/io", "moon/europa", "moon/callisto", "moon/titan", "moon/moon"},
  };
  for (const auto& family : families) {
    for (size_t i = 0; i < family.size(); ++i) {
      // Starting at i + 1 takes each pair once and never compares a look with itself, so a family
      // of four gives six comparisons. Looks of different families are not compared and may be
      // alike.
      for (size_t j = i + 1; j < family.size(); ++j) {
        const Color a = meanColor(*s_looks->look(family[i])), b = meanColor(*s_looks->look(family[j]));
        // Distance in RGB with alpha left out. Means that differ by 0.05 in every channel are
        // 0.087 apart and pass; 0.04 in every channel gives 0.069 and fails.
        EXPECT_GT(glm::distance(glm::vec3(a), glm::vec3(b)), 0.08f) << family[i] << " vs " << family[j];
      }
    }
  }
}

TEST_F(ProceduralLooksTest, LandmarksSitWhereTheyShould) {
  struct Landmark {
    std::string_view look;
    std::string_view what;
    float brightLat, brightLon;  // degrees; longitude from the map's left edge
    float darkLat, darkLon;
  };
  const std::vector<Landmark> landmarks = {
      {"planet/pluto", "the heart is brighter than the dark belt", 15, 180, -5, 60},
      {"moon/iapetus", "the trailing side is brighter than the leading side", 0, 270, 0, 90},
      {"planet/earth", "the Sahara is brighter than the Pacific", 22, 190, 0, 30},
      {"planet/earth", "Antarctica is brighter than the Indian Ocean", -85, 250, -30, 260},
      {"planet/mars", "the north cap is brighter than the equator", 87, 100, 0, 100},
      {"moon/moon", "highlands are brighter than Mare Imbrium", -60, 180, 33, 164},
      {"planet/ceres", "Occator's spot is brighter than its surroundings", 20, 240, 20, 200},
  };
  for (const Landmark& mark : landmarks) {
    const Texture& texture = *s_looks->look(mark.look);
    EXPECT_GT(luminance(patch(texture, mark.brightLat, mark.brightLon)),
              luminance(patch(texture, mark.darkLat, mark.darkLon)) + 0.15f)
        << mark.look << ": " << mark.what;
  }

  const Texture& jupiter = *s_looks->look("planet/jupiter");
  // Both patches lie at the same latitude, so the colour of the band they share largely cancels
  // out. Red minus blue is compared because the spot need not be brighter than its surroundings,
  // only redder.
  const Color spot = patch(jupiter, -22, 200), besideSpot = patch(jupiter, -22, 80);
  EXPECT_GT(spot.r - spot.b, besideSpot.r - besideSpot.b + 0.1f) << "the Great Red Spot is redder";
}

TEST_F(ProceduralLooksTest, SaturnsRingHasTheCassiniDivision) {
  const Texture& ring = *s_looks->look("ring/saturn");
  // Mean alpha of one column, with u running from the inner edge to the outer one. The cast rounds
  // down: 0.727 * 512 gives column 372 and 0.999 gives 511, the last one. A u of 1.0 would ask for
  // column 512, which is past the end.
  auto alphaAt = [&](float u) {
    float sum = 0.0f;
    for (int y = 0; y < ring.height; ++y) sum += ring.pixel(static_cast<int>(u * ring.width), y).a;
    return sum / ring.height;
  };
  const float cRing = alphaAt(0.15f), bRing = alphaAt(0.5f), cassini = alphaAt(0.727f), aRing = alphaAt(0.85f);
  EXPECT_GT(bRing, 0.7f);
  EXPECT_LT(cassini, 0.15f);
  EXPECT_GT(aRing, cassini + 0.3f);
  EXPECT_LT(cRing, bRing - 0.3f);
  EXPECT_LT(alphaAt(0.0f), 0.05f);
  EXPECT_LT(alphaAt(0.999f), 0.05f);
}

TEST_F(ProceduralLooksTest, CloudsAreWhiteWithPatchyCover) {
  const Texture& clouds = *s_looks->look("clouds");
  int clear = 0, thick = 0;
  for (int y = 0; y < clouds.height; ++y) {
    for (int x = 0; x < clouds.width; ++x) {
      const Color c = clouds.pixel(x, y);
      // Colour must be pure white even where alpha is zero, so cover is carried by alpha alone and
      // filtering cannot blend in a dark fringe. ASSERT stops at the first bad pixel instead of
      // reporting thousands.
      ASSERT_EQ(glm::vec3(c), glm::vec3(1.0f));
      if (c.a < 0.1f) ++clear;
      if (c.a > 0.6f) ++thick;
    }
  }
  const int total = clouds.width * clouds.height;
  EXPECT_GT(clear, total / 5);
  EXPECT_GT(thick, total / 20);
}

TEST_F(ProceduralLooksTest, BlackHoleIsNearlyBlack) {
  const Texture& hole = *s_looks->look("blackhole");
  EXPECT_LT(luminance(meanColor(hole)), 0.05f);
  // The mean alone could not tell a plain black map from one with a faint swirl, so the brightest
  // pixel is held between a lower and an upper bound.
  float brightest = 0.0f;
  for (int y = 0; y < hole.height; ++y) {
    for (int x = 0; x < hole.width; ++x) brightest = std::max(brightest, luminance(hole.pixel(x, y)));
  }
  EXPECT_GT(brightest, 0.04f) << "the swirl should still show";
  EXPECT_LT(brightest, 0.3f);
}

TEST_F(ProceduralLooksTest, SpritesHaveTheirShapes) {
  // Equal bounds demand an exact alpha, as for full centres and cut corners. A range is used where
  // the pixel lies on a soft edge or a falloff, so small changes in smoothing do not fail the
  // test.
  struct Probe {
    std::string_view look;
    int x, y;
    float minAlpha, maxAlpha;
  };
  const std::vector<Probe> probes = {
      {"ui/white", 0, 0, 1.0f, 1.0f},         {"ui/white", 3, 3, 1.0f, 1.0f},       {"ui/rounded", 0, 0, 0.0f, 0.0f},
      {"ui/rounded", 32, 0, 1.0f, 1.0f},  // corners cut, edges full
      {"ui/rounded", 0, 32, 1.0f, 1.0f},      {"ui/rounded", 32, 32, 1.0f, 1.0f},   {"ui/circle", 0, 0, 0.0f, 0.0f},
      {"ui/circle", 32, 32, 1.0f, 1.0f},      {"ui/circle", 32, 0, 0.3f, 1.0f},     {"ui/glow", 32, 32, 0.9f, 1.0f},
      {"ui/glow", 48, 32, 0.2f, 0.6f},        {"ui/glow", 63, 32, 0.0f, 0.02f},     {"ui/arrowHead", 1, 32, 0.5f, 1.0f},
      {"ui/arrowHead", 1, 2, 0.0f, 0.0f},  // the tip points to -x
      {"ui/arrowHead", 63, 1, 0.9f, 1.0f},    {"ui/arrowHead", 63, 32, 1.0f, 1.0f}, {"ui/arrowBody", 0, 8, 1.0f, 1.0f},
      {"ui/arrowBody", 31, 8, 1.0f, 1.0f},    {"ui/arrowBody", 16, 0, 0.0f, 0.1f},  {"icon/planet", 0, 0, 0.0f, 0.0f},
      {"icon/planet", 32, 32, 1.0f, 1.0f},    {"icon/star", 32, 32, 1.0f, 1.0f},    {"icon/star", 2, 2, 0.0f, 0.05f},
      {"icon/blackhole", 32, 32, 1.0f, 1.0f}, {"icon/blackhole", 0, 0, 0.0f, 0.0f},
  };
  for (const Probe& probe : probes) {
    const Color c = s_looks->look(probe.look)->pixel(probe.x, probe.y);
    EXPECT_GE(c.a, probe.minAlpha) << probe.look << " at " << probe.x << "," << probe.y;
    EXPECT_LE(c.a, probe.maxAlpha) << probe.look << " at " << probe.x << "," << probe.y;
  }
  // Tintable: the white sprites are white wherever they show, except the black hole's core.
  EXPECT_EQ(glm::vec3(s_looks->look("ui/rounded")->pixel(32, 32)), glm::vec3(1.0f));
  // The core is opaque, as the probes check, but black, so multiplying it by a tint leaves it
  // black.
  EXPECT_EQ(glm::vec3(s_looks->look("icon/blackhole")->pixel(32, 32)), glm::vec3(0.0f));
  EXPECT_GT(s_looks->look("icon/planet")->pixel(32, 4).r, s_looks->look("icon/planet")->pixel(32, 32).r)
      << "the rim is brighter than the fill";
}

TEST_F(ProceduralLooksTest, IconsAreCachedPerColourAndTakeItsHue) {
  ProceduralLooks looks;
  const TexturePtr blue = looks.tintedIcon({0.2f, 0.4f, 1.0f, 1.0f});
  EXPECT_EQ(looks.tintedIcon({0.2f, 0.4f, 1.0f, 1.0f}), blue);
  // 0.2 * 255 is 51 and 0.2001 * 255 is 51.03, which both round to 51, so the two requests must
  // share one cache entry.
  EXPECT_EQ(looks.tintedIcon({0.2001f, 0.4f, 1.0f, 1.0f}), blue) << "the same colour to 8 bits";
  const TexturePtr orange = looks.tintedIcon({1.0f, 0.5f, 0.1f, 1.0f});
  EXPECT_NE(orange, blue);
  // The name spells the rounded colour as RGBA in hex: 0.2 is 51 or 33, 0.4 is 102 or 66, and 1.0
  // is FF for both blue and alpha.
  EXPECT_EQ(blue->name, "icon/#3366FFFF");

  const Color centre = blue->pixel(32, 32), rim = blue->pixel(32, 4);
  EXPECT_GT(centre.b, centre.r + 0.4f);
  // Red shows the lighter rim because the tint has only 0.2 of it; blue is already at 1.0 and
  // cannot rise.
  EXPECT_GT(rim.r, centre.r) << "a lighter rim";
  EXPECT_EQ(blue->pixel(0, 0).a, 0.0f);
  EXPECT_GT(orange->pixel(32, 32).r, orange->pixel(32, 32).b + 0.4f);

  const TexturePtr faint = looks.tintedIcon({1.0f, 1.0f, 1.0f, 0.5f});
  // Half of 255 is 127.5, which a byte cannot hold, so the stored alpha is about 0.498 or 0.502
  // and needs the tolerance.
  EXPECT_NEAR(faint->pixel(32, 32).a, 0.5f, 0.01f);
}

// ---------------------------------------------------------------- the authored assets

TEST(AuthoredMaterialsTest, EveryAssetLoadsWithProceduralMapsAlone) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(ACCRETION_SOURCE_DIR) / "assets";
  Log log;
  auto recorder = std::make_shared<LogRecorder>();
  log.addSink(recorder);
  ResourceSettings settings;
  // The folder must not exist, so that texture files installed on the machine running the test
  // cannot take the place of the procedural maps.
  settings.stellariumFolder = "/nonexistent/stellarium/textures";
  Resources resources(log, root.string(), testing_support::sharedLooks(), settings);

  size_t loaded = 0;
  for (const char* folder : {"SolarSystem/Materials", "Materials"}) {
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      // Materials are loaded by their path under the assets root without the extension, so
      // Earth.json in the first folder becomes "SolarSystem/Materials/Earth".
      const std::string path = std::string(folder) + "/" + entry.path().stem().string();
      const MaterialPtr material = resources.loadMaterial(path);
      ASSERT_TRUE(material) << path << ": " << (recorder->entries().empty() ? "" : recorder->entries().back().text);
      // These kinds and the three named materials are excused from having a main texture; they
      // still have to load. A new material without one must be added here.
      if (material->kind() != MaterialKind::GridLine && material->kind() != MaterialKind::ImageEffect &&
          path != "Materials/Standard" && path != "Materials/Atmosphere" && path != "Materials/Unlit") {
        EXPECT_TRUE(material->texture(Material::kMainTex)) << path;
      }
      ++loaded;
    }
  }
  // Without this check, two folders with no .json files would pass, as the loop would have tested
  // nothing.
  EXPECT_GT(loaded, 0u);
  EXPECT_EQ(recorder->count(LogLevel::Error, ""), 0u);

  const std::vector<std::pair<std::string, std::string>> bodies = {
      {"Mercury", "planet/mercury"},   {"Venus", "planet/venus"},      {"Earth", "planet/earth"},
      {"Mars", "planet/mars"},         {"Jupiter", "planet/jupiter"},  {"Saturn", "planet/saturn"},
      {"Uranus", "planet/uranus"},     {"Neptune", "planet/neptune"},  {"Ceres", "planet/ceres"},
      {"Pluto", "planet/pluto"},       {"Moon", "moon/moon"},          {"Io", "moon/io"},
      {"Europa", "moon/europa"},       {"Ganymede", "moon/ganymede"},  {"Callisto", "moon/callisto"},
      {"Enceladus", "moon/enceladus"}, {"Tethys", "moon/tethys"},      {"Dione", "moon/dione"},
      {"Rhea", "moon/rhea"},           {"Titan", "moon/titan"},        {"Iapetus", "moon/iapetus"},
      {"EarthClouds", "clouds"},       {"SaturnRings", "ring/saturn"},
  };
  for (const auto& [body, look] : bodies) {
    const MaterialPtr material = resources.loadMaterial("SolarSystem/Materials/" + body);
    ASSERT_TRUE(material) << body;
    // This compares pointers, not pixels. It holds because resources was given the same shared
    // catalogue and that catalogue hands out one cached texture per name.
    EXPECT_EQ(material->texture(Material::kMainTex), testing_support::sharedLooks()->look(look)) << body;
  }
  const MaterialPtr refraction = resources.loadMaterial("Materials/Refraction");
  ASSERT_TRUE(refraction);
  EXPECT_EQ(refraction->kind(), MaterialKind::ImageEffect);
  EXPECT_EQ(refraction->passCount(), 2);
  EXPECT_GT(refraction->getFloat("_Strength"), 0.0f);
}

}  // namespace
}  // namespace accretion
