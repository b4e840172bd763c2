// The twenty-one named bodies, each made by its tool in the main scene: name,
// mass, tilt, own surface, Earth's cloud shell, the giants' rings, the
// followed body's velocity, and refusal at the limit.
#include "SimulationKit.hpp"

#include "appearance/AtmosphereController.hpp"
#include "appearance/RingController.hpp"
#include "appearance/WorldSkin.hpp"
#include "input/InputInterface.hpp"
#include "platform/data/Resources.hpp"
#include "simulation/CustomWorldFactory.hpp"
#include "simulation/Pencils.hpp"

namespace simulation_tests {
namespace {

using accretion::CustomWorldData;
using accretion::CustomWorldFactory;
using accretion::GravityForce;
using accretion::Pencils;

// Selects which attached look a row must have. The test also checks the other kinds are absent, so
// None demands a body with neither cloud shells nor rings.
enum class Extra { None, Clouds, Rings };

struct NamedBody {
  Pencils tool;
  const char* record;  // the factory's key of its record
  Extra extra;
};

// Feeds both the parametrised suite and the limit test below, so a row added here is covered by
// both.
const NamedBody kCatalogue[] = {
    {Pencils::Mercury, "mercuryData", Extra::None},
    {Pencils::Venus, "venusData", Extra::None},
    {Pencils::Earth, "earthData", Extra::Clouds},
    {Pencils::Mars, "marsData", Extra::None},
    {Pencils::Jupiter, "jupiterData", Extra::Rings},
    {Pencils::Saturn, "saturnData", Extra::Rings},
    {Pencils::Uranus, "uranusData", Extra::Rings},
    {Pencils::Neptune, "neptuneData", Extra::Rings},
    {Pencils::Moon, "moonData", Extra::None},
    {Pencils::Io, "ioData", Extra::None},
    {Pencils::Europa, "europaData", Extra::None},
    {Pencils::Ganymede, "ganymedeData", Extra::None},
    {Pencils::Callisto, "callistoData", Extra::None},
    {Pencils::Enceladus, "enceladusData", Extra::None},
    {Pencils::Tethys, "tethysData", Extra::None},
    {Pencils::Dione, "dioneData", Extra::None},
    {Pencils::Rhea, "rheaData", Extra::None},
    {Pencils::Titan, "titanData", Extra::None},
    {Pencils::Iapetus, "iapetusData", Extra::None},
    {Pencils::Ceres, "ceresData", Extra::None},
    {Pencils::Pluto, "plutoData", Extra::None},
};

class CatalogueFixture : public EmptyWorld {
 protected:
  CustomWorldFactory& factory() { return *game.scene().findObjectOfType<CustomWorldFactory>(); }
  // The tests compare the result by pointer with what a renderer holds, so they rely on the loader
  // handing out the same material object for the same path.
  platform::MaterialPtr material(const std::string& path) { return game.app().resources().loadMaterial(path); }

  // Raises the vector-up event that makes the tool selected in the registry act. The arguments
  // live on this stack frame, so the pointer is valid only during the call, and callers read the
  // registry straight afterwards.
  void release(Vec3 start, Vec3 drawn) {
    accretion::EventArgs args;
    args.initialPosition = start;
    args.direction = drawn;
    accretion::EventManager::TriggerOnVectorUp(&args);
  }
};

class CatalogueTest : public CatalogueFixture, public ::testing::WithParamInterface<NamedBody> {};

TEST_P(CatalogueTest, TheToolMakesTheNamedBodyWithItsOwnLook) {
  const NamedBody named = GetParam();
  // Must stay fatal, because the next line dereferences the record.
  ASSERT_NE(factory().record(named.record), nullptr) << named.record;
  const CustomWorldData record = *factory().record(named.record);
  ASSERT_FALSE(record.worldNameKey.empty());
  // Listed before the tool acts, so the new body is the second entry and back() finds it. Its
  // velocity (1, 0, 2) plus the drawn (5, 0, 0) gives the (6, 0, 2) expected below. No physics
  // step runs in between, so the comparison can be exact.
  GravityForce& followed = body(100.0f, {-3000.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 2.0f}, "Followed");
  game.controller().FollowObject(&followed.transform());
  registry().SetPencil(named.tool);
  // Taken after the followed body exists, so the difference counts only what the release records.
  const size_t undoBefore = undoDepth();
  release({200.0f, 0.0f, 200.0f}, {5.0f, 0.0f, 0.0f});

  ASSERT_EQ(registry().objects.size(), 2u) << record.worldNameKey;
  GravityForce& made = *registry().objects.back();
  platform::SceneObject& host = made.gameObject();
  EXPECT_EQ(made.data->name, record.worldNameKey);
  EXPECT_EQ(massOf(made), record.worldMass);
  EXPECT_EQ(velocityOf(made), Vec3(6.0f, 0.0f, 2.0f)) << "drawn velocity plus the followed body's";
  ASSERT_EQ(undoDepth(), undoBefore + 1);
  EXPECT_EQ(gravityOf(accretion::UndoManager::Instance().ActionsStack().top().objectArray.at(0)), &made);
  EXPECT_EQ(game.analytics().events().back().params.at(1).value, platform::AnalyticsValue(true))
      << "reported as a body of the solar system";

  // Tilt about x, through the band's mask.
  const accretion::ObjectTierPtr tier = made.skin->getTier();
  ASSERT_TRUE(tier);
  ASSERT_FALSE(tier->freeAxis);
  // The mask multiplies each component, so a mask with x = 0 would cancel the tilt and leave the
  // identity rotation.
  const platform::Quat expected = platform::eulerToQuat(Vec3{record.tiltedAxisDegress, 0.0f, 0.0f} * tier->tiltMask);
  // A quaternion and its negative describe the same rotation, hence the absolute value. A dot
  // product within 1e-5 of 1 allows a difference of about half a degree.
  EXPECT_NEAR(std::abs(glm::dot(made.transform().localRotation(), expected)), 1.0f, 1e-5f);

  // Its own surface in place of the band's.
  const platform::MaterialPtr surface = material(record.surfaceMaterialPath);
  // Without this check, a path that fails to load would let two null materials compare equal.
  ASSERT_TRUE(surface) << record.surfaceMaterialPath;
  EXPECT_EQ(made.skin->thisRenderer->sharedMaterial(), surface);
  EXPECT_EQ(surface->name(), record.worldNameKey);

  const std::vector<accretion::AtmosphereController*> shells =
      host.getComponentsInChildren<accretion::AtmosphereController>(true);
  const std::vector<accretion::RingController*> rings = host.getComponentsInChildren<accretion::RingController>(true);
  if (named.extra == Extra::Clouds) {
    ASSERT_EQ(shells.size(), 1u);
    // The scale is local, so it is relative to the body: a thickness of 0.02 would give a shell
    // 1.02 times the parent's scale.
    EXPECT_EQ(shells[0]->transform().localScale(), Vec3(1.0f + record.atmosphereThickness));
    auto* shellLook = shells[0]->gameObject().getComponent<platform::Renderer>();
    ASSERT_NE(shellLook, nullptr);
    EXPECT_EQ(shellLook->sharedMaterial(), material(record.atmosphereMaterialPath));
    // Rules out the equality above having passed on two nulls.
    EXPECT_TRUE(shellLook->sharedMaterial());
  } else {
    EXPECT_TRUE(shells.empty());
  }
  if (named.extra == Extra::Rings) {
    ASSERT_EQ(rings.size(), 1u) << "the band of a giant planet has rings";
    EXPECT_EQ(rings[0]->transform().localScale(), Vec3(record.ringsScale));
    const platform::MaterialPtr ringLook = material(record.ringsMaterialPath);
    ASSERT_TRUE(ringLook) << record.ringsMaterialPath;
    EXPECT_EQ(rings[0]->ringQuad1->sharedMaterial(), ringLook);
    EXPECT_EQ(rings[0]->ringQuad2->sharedMaterial(), ringLook);
  } else {
    EXPECT_TRUE(rings.empty());
  }
}

// GoogleTest needs unique suffixes made of letters, digits and underscores, so pencilName must
// return such a name for each tool in the table.
INSTANTIATE_TEST_SUITE_P(Bodies, CatalogueTest, ::testing::ValuesIn(kCatalogue),
                         [](const ::testing::TestParamInfo<NamedBody>& info) {
                           return accretion::pencilName(info.param.tool);
                         });

TEST_F(CatalogueFixture, AtTheLimitNoNamedBodyIsMadeOrRecorded) {
  body(100.0f, {0.0f, 0.0f, 0.0f});
  // One body already exists, so the world is exactly at its limit before the first tool is tried.
  registry().maxObjects = 1;
  game.settings().enableAutoclean = false;
  // All tools share one world. A body wrongly made by one would fail the size check for the later
  // ones too, while the undo depth, read afresh each round, points at the tool responsible.
  for (const NamedBody& named : kCatalogue) {
    registry().SetPencil(named.tool);
    const size_t undoBefore = undoDepth();
    release({300.0f, 0.0f, 0.0f}, Vec3{0.0f});
    EXPECT_EQ(registry().objects.size(), 1u) << accretion::pencilName(named.tool);
    EXPECT_EQ(undoDepth(), undoBefore) << accretion::pencilName(named.tool);
  }
  // Catches a cloud shell left in the scene even though its body never reached the list.
  EXPECT_EQ(game.scene().findObjectOfType<accretion::AtmosphereController>(), nullptr);
}

}  // namespace
}  // namespace simulation_tests
