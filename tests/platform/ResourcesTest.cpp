// Tests of assets by path: image loading, material assets and their errors, texture references and
// fallbacks, the look library, the stellarium folder, and materials shared through renderers.
#include "platform/render/Renderer.hpp"
#include "platform/data/Resources.hpp"
#include "platform/data/TextureLoader.hpp"
#include "support/ScratchDir.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A scratch folder that also holds pictures.
class TempFolder : public testing_support::ScratchDir {
 public:
  // A width x height PNG whose pixel (x, y) is (x * 10, y * 10, 200, 255).
  void writePng(const std::string& relative, int width, int height) const {
    // The PNG writer opens the file but makes no folders, so the parent must exist first. For a
    // bare name such as "small.png" the parent is the scratch folder itself and this does nothing.
    fs::create_directories((path() / relative).parent_path());
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // A byte holds x * 10 up to x = 25. In wider pictures the value wraps, so x = 26 gives 260
        // - 256 = 4. The test that compares pixels uses a 5 x 3 picture, well inside that limit.
        pixels.insert(pixels.end(), {static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 10), 200, 255});
      }
    }
    // The 4 is the channel count and width * 4 the bytes from one row to the next, as the rows are
    // packed without padding. A failed ASSERT leaves this helper but not the test that called it,
    // so the test then runs on without its picture.
    ASSERT_TRUE(stbi_write_png((path() / relative).c_str(), width, height, 4, pixels.data(), width * 4));
  }
};

// ---------------------------------------------------------------- image files

TEST(TextureLoaderTest, LoadsRgbaRowsFromTheTop) {
  TempFolder folder;
  folder.writePng("small.png", 5, 3);
  std::string error;
  const TexturePtr texture = loadTexture((folder.path() / "small.png").string(), error);
  ASSERT_TRUE(texture) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(texture->name, (folder.path() / "small.png").string());
  EXPECT_EQ(texture->width, 5);
  EXPECT_EQ(texture->height, 3);
  ASSERT_EQ(texture->pixels.size(), 5u * 3u * 4u);
  // The last pixel is row 2, column 4: index 2 * 5 + 4 = 14, byte 56. Its green value tells the
  // row order apart, 20 when rows run from the top and 0 if they were flipped.
  const uint8_t* last = &texture->pixels[(2 * 5 + 4) * 4];
  EXPECT_EQ(std::vector<uint8_t>(last, last + 4), (std::vector<uint8_t>{40, 20, 200, 255}));
  // No options were passed, so this pins the default wrap mode.
  EXPECT_EQ(texture->wrap, TextureWrap::Repeat);
}

TEST(TextureLoaderTest, ScalesLargeImagesDownKeepingTheirShape) {
  TempFolder folder;
  folder.writePng("wide.png", 24, 12);
  struct Case {
    int maxSize, width, height;
  };
  // The limit applies to the longer side, and 0 means no limit. A limit of 24 or 100 leaves the 24
  // x 12 picture alone, so images are not enlarged. With 5 the height is 12 * 5 / 24 = 2.5, which
  // becomes 3, and with 1 it is 0.5, which becomes 1, so no side drops to zero.
  for (const Case& c :
       {Case{0, 24, 12}, Case{24, 24, 12}, Case{100, 24, 12}, Case{12, 12, 6}, Case{5, 5, 3}, Case{1, 1, 1}}) {
    std::string error;
    TextureLoadOptions options;
    options.maxSize = c.maxSize;
    // Clamp differs from the default Repeat, so finding it on the texture shows that the option
    // was carried over, after scaling as well as without it.
    options.wrap = TextureWrap::Clamp;
    options.mipmaps = false;
    const TexturePtr texture = loadTexture((folder.path() / "wide.png").string(), error, options);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width, c.width) << "max " << c.maxSize;
    EXPECT_EQ(texture->height, c.height) << "max " << c.maxSize;
    EXPECT_EQ(texture->pixels.size(), static_cast<size_t>(c.width * c.height * 4));
    EXPECT_EQ(texture->wrap, TextureWrap::Clamp);
    EXPECT_FALSE(texture->mipmaps);
  }
}

TEST(TextureLoaderTest, ReportsWhyAFileIsNoImage) {
  TempFolder folder;
  folder.write("empty.png", "");
  folder.write("text.png", "this is not a picture");
  struct Case {
    std::string file;
    std::string reason;
  };
  // The three failures are told apart by their reason. The open bracket in the last one marks
  // where the decoder's own explanation starts, and its wording is left unchecked.
  for (const Case& c : {Case{"absent.png", "cannot read file"}, Case{"empty.png", "empty file"},
                        Case{"text.png", "cannot decode image ("}}) {
    const std::string path = (folder.path() / c.file).string();
    std::string error;
    EXPECT_EQ(loadTexture(path, error), nullptr) << c.file;
    // Searching backwards from position 0 can match just at the start, so this is a starts-with
    // test: the message must open with the path that was asked for, then a colon and the reason.
    EXPECT_EQ(error.rfind(path + ": " + c.reason, 0), 0u) << error;
  }
}

// ---------------------------------------------------------------- materials

TEST(ResourcesTest, MaterialKindNamesRoundTrip) {
  for (MaterialKind kind :
       {MaterialKind::Lit, MaterialKind::Atmosphere, MaterialKind::Unlit, MaterialKind::Transparent,
        MaterialKind::Sprite, MaterialKind::Particle, MaterialKind::GridLine, MaterialKind::ImageEffect}) {
    EXPECT_EQ(materialKindFromName(materialKindName(kind)), kind);
  }
  // Names must match exactly. Wrong case ("Lit", "gridline" for gridLine), an added space and a
  // trailing space all give no kind, rather than a nearest guess or a default.
  for (std::string_view unknown : {"", "Lit", "gridline", "image effect", "lit "}) {
    EXPECT_FALSE(materialKindFromName(unknown).has_value()) << unknown;
  }
}

// A look library of a few plain looks, each made on first use and kept.
class PlainLooks : public LookLibrary {
 public:
  TexturePtr look(std::string_view name) override {
    // Later calls return the same pointer as the first one. The tests compare textures by pointer,
    // so a library that built a new texture per call would fail them even with equal pixels.
    if (auto it = m_made.find(name); it != m_made.end()) return it->second;
    constexpr std::array<std::string_view, 6> kNames = {"ice",          "ui/glow",     "ui/circle",
                                                        "planet/earth", "planet/mars", "planet/pluto"};
    // An unlisted name gives null and leaves nothing in the map. The tests use "nope" for this, so
    // that name must stay out of the list.
    if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) return nullptr;
    TexturePtr texture = makeTexture(std::string(name), 2, 2, [](int, int) { return Color(1.0f); });
    m_made.emplace(std::string(name), texture);
    return texture;
  }

 private:
  // The transparent comparator lets find() take a string_view directly. With the default one, each
  // lookup would first need a std::string built from the name.
  std::map<std::string, TexturePtr, std::less<>> m_made;
};

// Resources over a temporary assets folder and a few plain looks, with the log recorded.
class ResourcesFixture : public ::testing::Test {
 protected:
  // Members are built before the constructor body runs, so the recorder already exists here
  // although it is declared after the log.
  ResourcesFixture() { m_log.addSink(m_recorder); }

  // Each call gives a Resources with empty caches of its own, while the log, the assets folder and
  // the look library are those of the fixture. Tests rely on this to start afresh or to compare
  // two instances.
  Resources make(ResourceSettings settings = absentStellarium()) {
    return Resources(m_log, m_assets.path().string(), m_looks, std::move(settings));
  }
  // It is static because a default argument of a member function can't call a non-static member.
  // The folder it names is meant to be absent, so results don't depend on whether the machine
  // running the tests has the package installed.
  static ResourceSettings absentStellarium() {
    ResourceSettings settings;
    settings.stellariumFolder = "/nonexistent/stellarium/textures";
    return settings;
  }
  // Material paths are written without an extension. This rebuilds the full file name that error
  // messages begin with, so "Bad/Material0" becomes "<assets>/Bad/Material0.json".
  std::string assetFile(const std::string& path) const { return (m_assets.path() / (path + ".json")).string(); }

  TempFolder m_assets;
  std::shared_ptr<PlainLooks> m_looks = std::make_shared<PlainLooks>();
  Log m_log;
  std::shared_ptr<LogRecorder> m_recorder = std::make_shared<LogRecorder>();
};

TEST_F(ResourcesFixture, LoadsAMaterialOnceAndSharesIt) {
  m_assets.write("Materials/Glow.json", R"({
    "kind": "transparent",
    "textures": {"_MainTex": "procedural:ui/glow", "_Mask": "procedural:ui/circle"},
    "colors": {"_Color": [1, 0.5, 0.25, 0.5], "_RimColor": "#FF0000"},
    "floats": {"_Strength": 0.25},
    "passes": 3
  })");
  Resources resources = make();
  const MaterialPtr material = resources.loadMaterial("Materials/Glow");
  ASSERT_TRUE(material) << m_recorder->entries().size();
  // The name is the last part of the asset path, without its folder.
  EXPECT_EQ(material->name(), "Glow");
  EXPECT_EQ(material->kind(), MaterialKind::Transparent);
  // Both sides must be the very same texture object, which shows that the loader asked the
  // fixture's library and did not copy what it got.
  EXPECT_EQ(material->texture("_MainTex"), m_looks->look("ui/glow"));
  EXPECT_EQ(material->texture("_Mask"), m_looks->look("ui/circle"));
  EXPECT_EQ(material->color("_Color"), Color(1.0f, 0.5f, 0.25f, 0.5f));
  // A colour may be an array of numbers or a hex string. With six hex digits there is no alpha,
  // and it is taken as 1.
  EXPECT_EQ(material->color("_RimColor"), Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(material->getFloat("_Strength"), 0.25f);
  EXPECT_EQ(material->passCount(), 3);
  // The second load must return the same object, so holders of one path share one material.
  EXPECT_EQ(resources.loadMaterial("Materials/Glow"), material);
  EXPECT_TRUE(m_recorder->entries().empty());
}

TEST_F(ResourcesFixture, OptionalTablesMayBeLeftOut) {
  m_assets.write("Plain.json", R"({"kind": "gridLine"})");
  Resources resources = make();
  const MaterialPtr material = resources.loadMaterial("Plain");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->kind(), MaterialKind::GridLine);
  EXPECT_EQ(material->texture(Material::kMainTex), nullptr);
  // An absent colour can be told from one that was set, so code that needs a fallback can ask
  // first. The kind is the one field that can't be omitted, as the "{}" case among the bad files
  // shows.
  EXPECT_FALSE(material->hasColor(Material::kColor));
  EXPECT_EQ(material->passCount(), 1);
}

TEST_F(ResourcesFixture, APathThatNamesNothingGivesNoMaterialAndNoError) {
  m_assets.write("Materials/Real.json", R"({"kind": "lit"})");
  Resources resources = make();
  // These are a missing file, a folder, an empty path, a path with its extension already written
  // and one in the wrong case. The extension is added to whatever is given, so
  // "Materials/Real.json" would mean a file called "Real.json.json".
  for (std::string_view path : {"Materials/Missing", "Materials", "", "Materials/Real.json", "materials/real"}) {
    EXPECT_EQ(resources.loadMaterial(path), nullptr) << path;
  }
  EXPECT_TRUE(m_recorder->entries().empty());
  // Made later, it is found then.
  m_assets.write("Materials/Missing.json", R"({"kind": "unlit"})");
  // A missing file must not be remembered as a failure. This differs from a file with bad data,
  // whose failure is kept.
  EXPECT_TRUE(resources.loadMaterial("Materials/Missing"));
}

TEST_F(ResourcesFixture, BadDataIsReportedWithItsFieldPathAndGivesNoMaterial) {
  struct Case {
    std::string json;
    std::string problem;  // after "<file>: "
  };
  // The expected texts are beginnings, not whole messages, so several stop where the parser's own
  // wording takes over. A stellarium reference that finds nothing is an error here because the
  // material ends up without the texture it names, whereas asking Resources for the same kind of
  // reference directly is silent.
  const std::vector<Case> cases = {
      {R"({"kind": "shiny"})",
       "kind: unknown material kind 'shiny' (expected lit, atmosphere, unlit, transparent, sprite, particle, gridLine "
       "or imageEffect)"},
      {R"({})", "kind: missing field"},
      {R"({"kind": 3})", "kind: expected"},
      {R"({"kind": "lit", "textures": {"_MainTex": "procedural:nope"}})",
       "textures._MainTex: no procedural look 'nope'"},
      {R"({"kind": "lit", "textures": {"_MainTex": "bogus"}})",
       "textures._MainTex: 'bogus' is not a texture reference (expected procedural:, file: or stellarium:)"},
      {R"({"kind": "lit", "textures": {"_MainTex": ""}})", "textures._MainTex: '' is not a texture reference"},
      {R"({"kind": "lit", "textures": {"_MainTex": "file:Textures/none.png"}})", "textures._MainTex: "},
      {R"({"kind": "lit", "textures": {"_MainTex": "stellarium:earthmap.png"}})",
       "textures._MainTex: no texture found for 'stellarium:earthmap.png'"},
      {R"({"kind": "lit", "textures": {"_MainTex": 7}})", "textures._MainTex: expected"},
      {R"({"kind": "lit", "textures": ["procedural:ice"]})", "textures: expected an object of slot names"},
      {R"({"kind": "lit", "colors": {"_Color": [2, 0, 0]}})", "colors._Color[0]: must be between 0 and 1, found 2"},
      {R"({"kind": "lit", "floats": {"_Strength": "strong"}})", "floats._Strength: expected"},
      {R"({"kind": "lit", "passes": 0})", "passes: must be between 1 and 16"},
      {R"({"kind": "lit", "pases": 2})", "pases: unknown field"},
      {R"({"kind": "lit",)", ""},  // a syntax error: "file:line:column: problem"
      {R"(["lit"])", "expected an object, found an array"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string path = "Bad/Material" + std::to_string(i);
    m_assets.write(path + ".json", cases[i].json);
    // A fresh instance and a path numbered by case keep cached results from one case out of the
    // next.
    Resources resources = make();
    m_recorder->clear();
    EXPECT_EQ(resources.loadMaterial(path), nullptr) << cases[i].json;
    // A field problem is written as file, colon, space and field path. A syntax error has no field
    // to name, so it carries a position instead, and since that JSON is a single line the text
    // must continue with ":1:".
    const std::string expected = assetFile(path) + (cases[i].problem.empty() ? ":1:" : ": " + cases[i].problem);
    // One bad file gives exactly one error. A second message, such as a summary from the caller of
    // the failing step, would break this.
    EXPECT_EQ(m_recorder->count(LogLevel::Error, ""), 1u) << cases[i].json;
    EXPECT_TRUE(m_recorder->contains(LogLevel::Error, expected))
        << cases[i].json << "\nwanted: " << expected << "\nfirst: "
        << (m_recorder->entries().empty() ? std::string("(nothing logged)") : m_recorder->entries()[0].text);
    // Reported once: asking again reads the cache.
    const size_t logged = m_recorder->entries().size();
    EXPECT_EQ(resources.loadMaterial(path), nullptr);
    EXPECT_EQ(m_recorder->entries().size(), logged);
  }
}

// ---------------------------------------------------------------- texture references

TEST_F(ResourcesFixture, ResolvesEachKindOfReferenceAndSharesTheResult) {
  m_assets.writePng("Textures/tile.png", 4, 2);
  Resources resources = make();
  const TexturePtr tile = resources.texture("file:Textures/tile.png");
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->width, 4);
  EXPECT_EQ(tile->name, (m_assets.path() / "Textures/tile.png").string());
  // The cache hands back the first result, so the file's pixels are held once however often the
  // reference is used.
  EXPECT_EQ(resources.texture("file:Textures/tile.png"), tile);
  EXPECT_EQ(resources.texture("procedural:ice"), m_looks->look("ice"));
  EXPECT_TRUE(m_recorder->entries().empty());
}

TEST_F(ResourcesFixture, ProceduralReferencesAskTheLookLibraryTheyWereHanded) {
  m_assets.writePng("Textures/tile.png", 4, 2);
  // Resources handed one library (two runs of a process) share its textures.
  Resources first = make(), second = make();
  EXPECT_EQ(first.texture("procedural:ice"), m_looks->look("ice"));
  EXPECT_EQ(second.texture("procedural:ice"), m_looks->look("ice"));

  // Without a library no procedural reference resolves, and a chain falls through.
  Resources bare(m_log, m_assets.path().string(), nullptr, absentStellarium());
  m_recorder->clear();
  // A null library is a valid argument. It behaves like a library that knows no names, down to the
  // same error text.
  EXPECT_EQ(bare.texture("procedural:ice"), nullptr);
  EXPECT_TRUE(m_recorder->contains(LogLevel::Error, "texture 'procedural:ice': no procedural look 'ice'"));
  // The second reference in the chain must give the same object as asking for the file directly.
  EXPECT_EQ(bare.texture("procedural:ice|file:Textures/tile.png"), bare.texture("file:Textures/tile.png"));
}

TEST_F(ResourcesFixture, FallbackChainsTakeTheFirstThatResolves) {
  m_assets.writePng("Textures/tile.png", 4, 2);
  Resources resources = make();
  const TexturePtr ice = m_looks->look("ice");
  const TexturePtr tile = resources.texture("file:Textures/tile.png");
  struct Case {
    std::string reference;
    TexturePtr expected;
    std::string error;  // empty: nothing logged
  };
  // Whether a skipped link is logged depends on why it failed. A stellarium map that isn't there
  // is expected and stays quiet, while an unknown look, a missing file or an unknown prefix is
  // reported even though a later link succeeds. An empty link counts as malformed, but at the end
  // of "procedural:ice|" it goes unreported because the link before it has already resolved.
  const std::vector<Case> cases = {
      {"stellarium:ice.png|procedural:ice", ice, ""},
      {"stellarium:a.png|stellarium:b.png|procedural:ice", ice, ""},
      {"file:Textures/tile.png|procedural:ice", tile, ""},
      {"procedural:ice|file:Textures/tile.png", ice, ""},
      {"stellarium:absent.png", nullptr, ""},
      {"procedural:nope|procedural:ice", ice, "texture 'procedural:nope|procedural:ice': no procedural look 'nope'"},
      {"file:Textures/none.png|procedural:ice", ice, "none.png: no such file"},
      {"weird:thing|procedural:ice", ice, "'weird:thing' is not a texture reference"},
      {"procedural:ice|", ice, ""},
      {"|procedural:ice", ice, "'' is not a texture reference"},
  };
  // The cases share one instance, so each reference string appears once in the table. A repeated
  // one could be answered from the cache and log nothing.
  for (const Case& c : cases) {
    m_recorder->clear();
    EXPECT_EQ(resources.texture(c.reference), c.expected) << c.reference;
    if (c.error.empty()) {
      EXPECT_EQ(m_recorder->count(LogLevel::Error, ""), 0u) << c.reference;
    } else {
      EXPECT_TRUE(m_recorder->contains(LogLevel::Error, c.error)) << c.reference;
    }
  }
}

TEST_F(ResourcesFixture, WithoutStellariumSurfaceMapsAreProceduralAndSaidSoOnce) {
  m_assets.write("Earth.json",
                 R"({"kind": "lit", "textures": {"_MainTex": "stellarium:earthmap.png|procedural:planet/earth"}})");
  m_assets.write("Mars.json",
                 R"({"kind": "lit", "textures": {"_MainTex": "stellarium:mars.png|procedural:planet/mars"}})");
  m_assets.write("Plain.json", R"({"kind": "lit", "textures": {"_MainTex": "procedural:ice"}})");
  Resources resources = make();
  // Asking for the source must not write the log line, since the next check expects an empty log.
  EXPECT_EQ(resources.surfaceMapSource(), "procedural");
  ASSERT_TRUE(resources.loadMaterial("Plain"));
  EXPECT_TRUE(m_recorder->entries().empty()) << "said only once a surface map is wanted";

  const MaterialPtr earth = resources.loadMaterial("Earth");
  const MaterialPtr mars = resources.loadMaterial("Mars");
  ASSERT_TRUE(earth);
  ASSERT_TRUE(mars);
  EXPECT_EQ(earth->texture(Material::kMainTex), m_looks->look("planet/earth"));
  EXPECT_EQ(mars->texture(Material::kMainTex), m_looks->look("planet/mars"));
  // Two materials wanted surface maps, yet there is a single entry. It is information and not an
  // error, because running without the package is a supported setup.
  ASSERT_EQ(m_recorder->entries().size(), 1u);
  EXPECT_EQ(m_recorder->entries()[0].level, LogLevel::Info);
  EXPECT_EQ(m_recorder->entries()[0].text, "Surface maps: procedural (stellarium-data not installed)");
}

TEST_F(ResourcesFixture, WithStellariumItsMapsComeFirstAndBrokenOnesFallBack) {
  TempFolder stellarium;
  const fs::path textures = stellarium.path() / "textures";
  fs::create_directories(textures);
  stellarium.writePng("textures/earthmap.png", 8, 4);
  stellarium.writePng("textures/huge.png", 40, 20);
  stellarium.write("textures/broken.png", "not a png");
  ResourceSettings settings;
  // The setting names the folder that holds the pictures, so "stellarium:earthmap.png" is looked
  // up directly inside it.
  settings.stellariumFolder = textures.string();
  // The limit lies between the two pictures. The 8 x 4 map passes unchanged, and the 40 x 20 one
  // shrinks to 16 wide and 20 * 16 / 40 = 8 high.
  settings.maxTextureSize = 16;
  Resources resources = make(settings);
  EXPECT_EQ(resources.surfaceMapSource(), "stellarium-data");
  EXPECT_EQ(resources.stellariumFolder(), textures.string());

  const TexturePtr earth = resources.texture("stellarium:earthmap.png|procedural:planet/earth");
  ASSERT_TRUE(earth);
  EXPECT_EQ(earth->name, (textures / "earthmap.png").string());
  EXPECT_EQ(earth->width, 8);
  // The chain above and this plain reference are different strings but must give one object, so
  // sharing goes by the file that was resolved and not by the whole chain.
  EXPECT_EQ(resources.texture("stellarium:earthmap.png"), earth);

  const TexturePtr huge = resources.texture("stellarium:huge.png");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->width, 16);
  EXPECT_EQ(huge->height, 8);

  // A map the installed package lacks falls back without a word.
  EXPECT_EQ(resources.texture("stellarium:pluto.png|procedural:planet/pluto"),
            m_looks->look("planet/pluto"));
  // This has to come before the damaged map is requested, as that request logs an error.
  EXPECT_EQ(m_recorder->count(LogLevel::Error, ""), 0u);
  // A damaged one falls back too, but is reported.
  EXPECT_EQ(resources.texture("stellarium:broken.png|procedural:ice"), m_looks->look("ice"));
  EXPECT_TRUE(m_recorder->contains(LogLevel::Error, "broken.png: cannot decode image"));

  // The source is announced once, although several stellarium references have been resolved by
  // now.
  EXPECT_EQ(m_recorder->count(LogLevel::Info, "Surface maps:"), 1u);
  EXPECT_TRUE(m_recorder->contains(LogLevel::Info, "Surface maps: stellarium-data (" + textures.string() + ")"));
}

// ---------------------------------------------------------------- materials shared through renderers

TEST(MaterialSharingTest, RenderersShareUntilOneWritesAndThenOwnsACopy) {
  testing_support::TestApp test;
  auto shared = std::make_shared<Material>("Rock", MaterialKind::Lit);
  shared->setColor(Material::kColor, Color(0.5f, 0.5f, 0.5f, 1.0f));
  auto& first = test.scene().createObject("first").addComponent<MeshRenderer>();
  auto& second = test.scene().createObject("second").addComponent<MeshRenderer>();
  first.setSharedMaterial(shared);
  second.setSharedMaterial(shared);

  // Reading never copies.
  EXPECT_EQ(first.sharedMaterial(), shared);
  EXPECT_EQ(second.sharedMaterial(), shared);
  EXPECT_FALSE(first.ownsMaterial());

  // Asking for material() is what makes the copy, even before anything is written through it. Code
  // that just reads should use sharedMaterial(), or it gives the renderer a material of its own
  // for nothing.
  Material* own = first.material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared.get());
  // The copy takes over the name and colours but gets a new id, so anything keyed by id sees two
  // materials.
  EXPECT_NE(own->id(), shared->id());
  EXPECT_EQ(own->name(), "Rock");
  EXPECT_EQ(own->color(Material::kColor), shared->color(Material::kColor));
  EXPECT_TRUE(first.ownsMaterial());
  EXPECT_EQ(first.material(), own) << "copied once";
  // Once a copy exists both accessors return it, so a reader sees the renderer's own changes.
  EXPECT_EQ(first.sharedMaterial().get(), own);

  own->setColor(Material::kColor, Color(1.0f, 0.0f, 0.0f, 1.0f));
  // The write must reach neither the shared material nor the second renderer, which still points
  // at it.
  EXPECT_EQ(shared->color(Material::kColor), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(second.sharedMaterial(), shared);
  EXPECT_FALSE(second.ownsMaterial());

  // Sharing again gives up the copy.
  first.setSharedMaterial(shared);
  EXPECT_FALSE(first.ownsMaterial());
  EXPECT_EQ(first.sharedMaterial(), shared);
}

TEST(MaterialSharingTest, ARendererWithoutMaterialHasNothingToCopy) {
  testing_support::TestApp test;
  auto& renderer = test.scene().createObject("bare").addComponent<SpriteRenderer>();
  // With nothing to copy the result is null and no empty material is made up, so callers must
  // check it before writing.
  EXPECT_EQ(renderer.material(), nullptr);
  EXPECT_FALSE(renderer.ownsMaterial());
}

TEST_F(ResourcesFixture, LoadedMaterialsStayIntactWhenARendererWritesItsOwn) {
  m_assets.write("Materials/Sky.json", R"({"kind": "unlit", "colors": {"_Color": [0, 0, 1]}})");
  Resources resources = make();
  testing_support::TestApp test;
  auto& renderer = test.scene().createObject("sky").addComponent<MeshRenderer>();
  renderer.setSharedMaterial(resources.loadMaterial("Materials/Sky"));
  // This write goes to the renderer's copy. Made through sharedMaterial() it would land in the
  // cached asset and show up for everyone who loads that path.
  renderer.material()->setColor(Material::kColor, Color(1.0f));
  // The load returns the cached object, which would now be white had the write reached it. The
  // three numbers in the file give blue with an alpha of 1.
  EXPECT_EQ(resources.loadMaterial("Materials/Sky")->color(Material::kColor), Color(0.0f, 0.0f, 1.0f, 1.0f));
}

}  // namespace
}  // namespace platform
