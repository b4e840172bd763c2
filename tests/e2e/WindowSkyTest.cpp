// The real `accretion` binary in its window (SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise), judged by its screenshots: the 3D view
// and its thumbnail have a starry sky that turns with the camera while the
// flat view keeps its plain background; the folder given for the real maps
// (a fixture of generated images, no stellarium-data needed) dresses a named
// body and the sky.
#include "support/Runner.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::readFile;
using testing_support::runAccretion;
using testing_support::ScratchDir;

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows from the top

  explicit Shot(const std::string& path) {
    int channels = 0;
    if (unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3)) {
      rgb.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
      stbi_image_free(pixels);
    }
  }
  // Channel c of the pixel x from the left, y from the top.
  int at(int x, int y, int c) const { return rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3 + static_cast<size_t>(c)]; }
  int brightness(int x, int y) const { return std::max({at(x, y, 0), at(x, y, 1), at(x, y, 2)}); }

  // Pixels of [x0, x1) x [y0, y1) (from the top) that stand out of their four
  // neighbours as a star does: bright and clearly brighter than each of them.
  // Smooth glows, edges and lines have neighbours as bright along them.
  std::set<std::pair<int, int>> points(int x0, int y0, int x1, int y1) const {
    std::set<std::pair<int, int>> found;
    for (int y = std::max(y0, 1); y < std::min(y1, height - 1); ++y) {
      for (int x = std::max(x0, 1); x < std::min(x1, width - 1); ++x) {
        const int b = brightness(x, y);
        const int around = std::max({brightness(x - 1, y), brightness(x + 1, y), brightness(x, y - 1), brightness(x, y + 1)});
        if (b >= 40 && b >= around + 15) found.insert({x, y});
      }
    }
    return found;
  }
};

// Window runs of the main scene at 1280x720 with a fixed step; the window
// backend's leftovers at exit are not the game's leak in sanitizer builds.
testing_support::RunResult runWindow(const std::vector<std::string>& args) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  std::vector<std::string> all = {"--scene", "main", "--size", "1280x720", "--fixed-step", "--seed", "1", "--analytics", "off"};
  all.insert(all.end(), args.begin(), args.end());
  return runAccretion(all);
}

// The runner exits with 1 when it cannot open its window.
bool windowless(const testing_support::RunResult& run) { return run.status == 1; }

// A region of sky in the 3D view at 1280x720 clear of the interface and of
// the grid below the horizon, and the 3D thumbnail of the flat view.
constexpr std::array kSky{240, 80, 1020, 260};
constexpr std::array kThumbnail{1045, 5, 1275, 175};
// Background of the flat view clear of the interface and of the planet in its middle.
constexpr std::array kFlat{240, 120, 560, 440};

TEST(WindowSkyTest, TheThreeDViewHasStarsThatTurnWithItAndTheFlatViewKeepsItsPlainBackground) {
  ScratchDir dir;
  // One planet, thrown from the middle of the screen and followed (the 3D
  // view turns about it); otherwise only the grid is in front of the sky.
  dir.write("sky.txt", "frames 2\nclick ClearAll\nframes 2\npointer 640 360\ndown 0\nframes 1\npointer 652 360\n"
                       "frames 1\npointer 700 360\nframes 1\nup 0\nframes 10\nscreenshot " + dir.file("flat.png") +
                       "\nclick ToggleViewCameraFullScreen\nframes 10\nscreenshot " + dir.file("view.png") +
                       // A drag held still a moment, then 160 pixels to the right: a turn of 62 degrees.
                       "\npointer 500 450\ndown 0\nframes 15\npointer 540 450\nframes 1\npointer 580 450\nframes 1\n"
                       "pointer 620 450\nframes 1\npointer 660 450\nframes 1\nup 0\nframes 2\n");
  const auto run = runWindow({"--maps", dir.file("none"), "--script", dir.file("sky.txt"), "--screenshot", dir.file("turned.png")});
  if (windowless(run)) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  const Shot flat(dir.file("flat.png")), view(dir.file("view.png")), turned(dir.file("turned.png"));
  ASSERT_EQ(view.width, 1280);

  EXPECT_TRUE(flat.points(kFlat[0], kFlat[1], kFlat[2], kFlat[3]).empty()) << "no stars in the flat view";
  EXPECT_GE(flat.points(kThumbnail[0], kThumbnail[1], kThumbnail[2], kThumbnail[3]).size(), 3u) << "its 3D thumbnail has some";
  const auto before = view.points(kSky[0], kSky[1], kSky[2], kSky[3]);
  const auto after = turned.points(kSky[0], kSky[1], kSky[2], kSky[3]);
  EXPECT_GE(before.size(), 30u) << "a field of stars in the 3D view";
  EXPECT_GE(after.size(), 30u);
  std::vector<std::pair<int, int>> kept;
  std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(kept));
  EXPECT_LT(kept.size() * 4, before.size()) << "turning the camera moves the stars on the screen";
}

TEST(WindowSkyTest, TheMapsFolderGivenDressesANamedBodyAndTheSky) {
  ScratchDir dir;
  // Stand-ins of stellarium-data's files: a green Earth, a red sky.
  const auto image = [&](const std::string& name, int width, int height, std::array<uint8_t, 4> rgba) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    ASSERT_TRUE(stbi_write_png(dir.file(name).c_str(), width, height, 4, pixels.data(), width * 4));
  };
  image("earth_cmap.png", 8, 4, {0, 200, 0, 255});
  image("milkyway.png", 16, 8, {200, 0, 0, 255});
  // Earth from the solar system's strip, thrown from the middle of the
  // screen, followed, and seen up close in the 3D view.
  dir.write("earth.txt",
            "frames 2\nclick ClearAll\nframes 2\nclick solarSystemOptionsButton\nframes 30\nclick earthButton\n"
            "frames 2\npointer 640 360\ndown 0\nframes 1\npointer 652 360\nframes 1\npointer 700 360\nframes 1\n"
            "up 0\nframes 5\nclick ToggleViewCameraFullScreen\nframes 30\n");
  const auto run = runWindow({"--maps", dir.path().string(), "--script", dir.file("earth.txt"), "--screenshot",
                              dir.file("earth.png"), "--dump", dir.file("earth.json")});
  if (windowless(run)) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;

  const nlohmann::json dump = nlohmann::json::parse(readFile(dir.file("earth.json")));
  std::vector<std::string> textures;
  for (const auto& object : dump["objects"]) {
    for (const auto& component : object["components"]) {
      if (component.contains("mainTexture")) textures.push_back(component["mainTexture"]);
    }
  }
  EXPECT_NE(std::find(textures.begin(), textures.end(), dir.file("earth_cmap.png")), textures.end())
      << testing::PrintToString(textures);

  const Shot shot(dir.file("earth.png"));
  ASSERT_EQ(shot.width, 1280);
  const int x = 640, y = 380;  // the followed Earth in the middle of the 3D view
  EXPECT_GT(shot.at(x, y, 1), shot.at(x, y, 0) + 30) << "green from the fixture's map";
  EXPECT_GT(shot.at(x, y, 1), shot.at(x, y, 2) + 30);
  const int skyX = 640, skyY = 150;
  EXPECT_GT(shot.at(skyX, skyY, 0), shot.at(skyX, skyY, 1) + 60) << "red from the fixture's panorama";
  EXPECT_GT(shot.at(skyX, skyY, 0), shot.at(skyX, skyY, 2) + 60);
}

}  // namespace
