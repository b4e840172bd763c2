// Mass tiers and skins: which band a mass falls in, and how a body is
// re-dressed when it moves into a band (or stays in its own).
#include "support/GameFixture.hpp"

#include "appearance/ObjectTier.hpp"
#include "appearance/WorldSkin.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Texture.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using accretion::GravityForce;
using accretion::ObjectTier;
using accretion::ObjectTierPtr;
using accretion::WorldSkin;
using platform::Material;
using platform::SceneObject;
using platform::Vec3;
using testing_support::GameFixture;

// The content does not matter; the tests recognise these textures by pointer.
platform::TexturePtr texture(const std::string& name) {
  return platform::makeTexture(name, 1, 1, [](int, int) { return platform::Color{1.0f}; });
}

// A template that makes one empty object; its instances are told apart by name.
platform::ObjectTemplate marker(const std::string& name) {
  // The name is captured by value because the template runs the function later, when the argument
  // of marker() may be gone.
  return platform::ObjectTemplate(name, [name](platform::Scene& scene) -> SceneObject& { return scene.createObject(name); });
}

std::shared_ptr<ObjectTier> band(const std::string& name, float minMass, float maxMass,
                                 const std::function<void(ObjectTier&)>& edit = {}) {
  auto tier = std::make_shared<ObjectTier>();
  tier->name = name;
  tier->minMass = minMass;
  tier->maxMass = maxMass;
  // Eight surfaces per tier, so a body may get any of them and tests ask through holds() whether
  // the one it has belongs to the tier.
  for (int i = 0; i < 8; ++i) tier->terrainTextures.push_back(texture(name + "/surface" + std::to_string(i)));
  tier->schemeColorTexture = texture(name + "/icon");
  // Runs last so that a test can override the defaults set above. An empty function converts to
  // false and is skipped.
  if (edit) edit(*tier);
  return tier;
}

class SkinTest : public ::testing::Test {
 protected:
  SkinTest() { game.clearBodies(); }

  // Replaces the whole list and has to come before makeBody, because a body is dressed for its
  // tier as it is created.
  void useTiers(std::vector<ObjectTierPtr> tiers) { game.registry().tiers = std::move(tiers); }

  GravityForce& makeBody(float mass) {
    GravityForce* body = game.createBody(mass, Vec3{0.0f});
    // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot be used in
    // a function that returns a reference.
    EXPECT_NE(body, nullptr);
    return *body;
  }
  // A new mass through the registry's parameter update, as after a merger.
  void setMass(GravityForce& body, float mass) {
    game.registry().ApplyParameters(mass, Vec3{0.0f}, *body.myRigidbody, body, Vec3{0.0f});
  }
  static WorldSkin& skin(GravityForce& body) { return *body.skin; }
  static platform::TexturePtr surfaceTexture(GravityForce& body) {
    return skin(body).thisRenderer->sharedMaterial()->texture(Material::kMainTex);
  }
  static platform::TexturePtr iconTexture(GravityForce& body) {
    return skin(body).schemeRenderer->sharedMaterial()->texture(Material::kMainTex);
  }
  // Compares pointers, so a texture of another tier does not match even though its pixels are the
  // same.
  static bool holds(const ObjectTier& tier, const platform::TexturePtr& surface) {
    for (const auto& candidate : tier.terrainTextures) {
      if (candidate == surface) return true;
    }
    return false;
  }

  GameFixture game;
};

TEST_F(SkinTest, MassesRoundHalfToEvenAndTheFirstListedBandWins) {
  const auto low = band("Low", 0, 10);
  const auto shared = band("Shared", 10, 12);  // shares 10 with Low and 12 with High
  const auto high = band("High", 12, 100);
  const auto wide = band("Wide", 0, 80000);    // overlaps everything, listed last
  useTiers({low, shared, high, wide});
  GravityForce& body = makeBody(5.0f);

  struct Case {
    float mass;
    const std::shared_ptr<ObjectTier>* expected;
  };
  // 11.5 and 12.5 both round to 12, and 100.5 goes down to 100 while 101.5 goes up to 102. Wide
  // covers all these masses but, being last, gets just the one that the other three miss.
  const Case cases[] = {
      {10.4f, &low},     // rounds to 10: the bound of Low and Shared, Low is listed first
      {10.5f, &low},     // a half goes to the even neighbour, 10
      {11.5f, &shared},  // and here to 12: Shared, listed before High
      {11.4f, &shared},  {12.5f, &shared}, {13.0f, &high},  {100.0f, &high},
      {100.5f, &high},   // 100
      {101.5f, &wide},   // 102
      {0.0f, &low},
  };
  for (const Case& c : cases) {
    // Sets the mass on the rigidbody and calls AssignTier directly, which tests the choice of a
    // band without going through ApplyParameters.
    body.myRigidbody->setMass(c.mass);
    const ObjectTierPtr assigned = skin(body).AssignTier(body);
    EXPECT_EQ(assigned, *c.expected) << "mass " << c.mass << " got " << (assigned ? assigned->name : "none");
    EXPECT_EQ(skin(body).getTier(), *c.expected) << "mass " << c.mass;
    EXPECT_EQ(skin(body).getTierName(), (*c.expected)->name);
  }
}

TEST_F(SkinTest, EachBandChoosesTheSurfaceMaterialAndTheIcon) {
  const auto dark = band("Dark", 0, 99);
  const auto cloudy = band("Cloudy", 100, 199, [](ObjectTier& t) { t.atmosphere = true; });
  const auto luminous = band("Luminous", 200, 299, [](ObjectTier& t) {
    t.emitLight = true;
    t.atmosphere = true;  // ignored for a luminous band
    t.lightColor = {1.0f, 0.2f, 0.1f, 1.0f};
    t.lightRange = 77.0f;
  });
  useTiers({dark, cloudy, luminous});
  // Made before the loop and looked at again after it, to see whether dressing later bodies
  // changes the material of an earlier one.
  const WorldSkin& prototype = skin(makeBody(50.0f));

  struct Case {
    float mass;
    std::shared_ptr<ObjectTier> tier;
    platform::MaterialKind kind;
  };
  for (const Case& c : {Case{50, dark, platform::MaterialKind::Lit}, Case{150, cloudy, platform::MaterialKind::Atmosphere},
                        Case{250, luminous, platform::MaterialKind::Unlit}}) {
    GravityForce& body = makeBody(c.mass);
    SCOPED_TRACE(c.tier->name);
    // One kind of material for each sort of band. The luminous band also sets atmosphere, so Unlit
    // here shows that emitting light takes precedence.
    EXPECT_EQ(skin(body).thisRenderer->sharedMaterial()->kind(), c.kind);
    EXPECT_TRUE(holds(*c.tier, surfaceTexture(body)));
    EXPECT_EQ(iconTexture(body), c.tier->schemeColorTexture);
    EXPECT_TRUE(skin(body).thisRenderer->enabled());
    // None of these tiers turns spheric off, so the sphere is drawn and no extra mesh is made.
    EXPECT_FALSE(skin(body).secondaryMesh);
  }
  // Each body has its own copy of the material: the first body keeps its texture.
  EXPECT_TRUE(holds(*dark, prototype.thisRenderer->sharedMaterial()->texture(Material::kMainTex)));

  GravityForce& star = makeBody(250.0f);
  const platform::Light* light = skin(star).light.get();
  ASSERT_NE(light, nullptr);
  // Colour and range are those of the tier; intensity, shadows and per-pixel lighting are checked
  // against fixed values, as the test sets nothing for them on the tier.
  EXPECT_EQ(light->color, luminous->lightColor);
  EXPECT_FLOAT_EQ(light->range, 77.0f);
  EXPECT_FLOAT_EQ(light->intensity, 1.0f);
  EXPECT_FALSE(light->castShadows);
  EXPECT_TRUE(light->forcePerPixel);
}

TEST_F(SkinTest, ANonSphericBandDrawsAMeshOnTheBodiesLayerInsteadOfTheSphere) {
  const auto rock = band("Rock", 0, 49, [](ObjectTier& t) {
    t.spheric = false;
    // One of the two is picked when the body is dressed, so the name check below accepts either.
    t.meshes = {marker("MeshA"), marker("MeshB")};
  });
  const auto round = band("Round", 50, 1000);
  useTiers({rock, round});
  GravityForce& body = makeBody(20.0f);
  SceneObject* mesh = skin(body).secondaryMesh.get();
  ASSERT_NE(mesh, nullptr);
  // The sphere's renderer is switched off while the mesh stands in for it; otherwise both would be
  // drawn in the same place.
  EXPECT_FALSE(skin(body).thisRenderer->enabled());
  EXPECT_TRUE(mesh->name() == "MeshA" || mesh->name() == "MeshB") << mesh->name();
  EXPECT_EQ(mesh->transform().parent(), &body.transform());
  // marker() sets no layer, so this one has to come from the dressing of the body.
  EXPECT_EQ(mesh->layer(), platform::layers::kMassiveObjects);
  EXPECT_NEAR(glm::length(mesh->transform().localPosition()), 0.0f, 1e-5f);

  setMass(body, 500.0f);
  EXPECT_TRUE(skin(body).thisRenderer->enabled());
  // No frame has run since the change, so the old mesh still exists and can be read through the
  // raw pointer, although the skin has already let go of it.
  EXPECT_TRUE(mesh->isDestroying());
  EXPECT_FALSE(skin(body).secondaryMesh);
}

TEST_F(SkinTest, TheSameBandRedressesOnlyWhenItMayChangeAspect) {
  // Runs the same scenario with the flag on and off; the branches further down hold the opposite
  // expectations.
  for (const bool mayChange : {true, false}) {
    SCOPED_TRACE(mayChange ? "changeAspectAfterCollision" : "keeps its aspect");
    const auto tier = band("Same", 0, 1000, [&](ObjectTier& t) {
      t.spheric = false;
      t.meshes = {marker("Mesh")};
      t.emitLight = true;
      t.lightColor = {0.2f, 0.4f, 1.0f, 1.0f};
      t.lightRange = 30.0f;
      t.fireCycloneParticle = marker("Swirl");
      t.fireMistParticle = marker("Mist");
      t.fireSprayParticle = marker("Jet");
      t.changeAspectAfterCollision = mayChange;
    });
    useTiers({tier});
    GravityForce& body = makeBody(100.0f);
    WorldSkin& dress = skin(body);
    SceneObject* mesh = dress.secondaryMesh.get();
    SceneObject* swirl = dress.fireCycloneParticle.get();
    SceneObject* mist = dress.fireMistParticle.get();
    ASSERT_TRUE(mesh && swirl && mist);
    ASSERT_EQ(dress.fireSprays.size(), 2u);
    // A copy, so that the comparison at the end would notice jets replaced or added in the skin's
    // own list.
    const std::vector<platform::Ref<SceneObject>> jets = dress.fireSprays;

    // Marks that only a re-dressing overwrites.
    const auto stamp = texture("stamp");
    // The stamp is not among the tier's surfaces and green is not its light colour, so whether
    // these marks survive tells if the body was dressed again.
    dress.thisRenderer->material()->setTexture(Material::kMainTex, stamp);
    dress.schemeRenderer->material()->setTexture(Material::kMainTex, stamp);
    dress.light->color = {0.0f, 1.0f, 0.0f, 1.0f};

    // 400 lies in the same 0-1000 band as 100, so the tier stays and the flag alone decides what
    // happens.
    setMass(body, 400.0f);
    EXPECT_EQ(dress.getTier(), tier);
    size_t lights = 0;
    // Counts the lights among the body's components, because dress.light refers to one of them and
    // would not reveal a second.
    for (const auto& part : body.gameObject().components()) lights += dynamic_cast<platform::Light*>(part.get()) != nullptr;
    EXPECT_EQ(lights, 1u) << "one light, however often the band is applied";
    if (mayChange) {
      EXPECT_TRUE(holds(*tier, surfaceTexture(body)));
      EXPECT_EQ(iconTexture(body), tier->schemeColorTexture);
      EXPECT_EQ(dress.light->color, tier->lightColor);
      ASSERT_TRUE(dress.secondaryMesh);
      EXPECT_NE(dress.secondaryMesh.get(), mesh) << "a new mesh is made";
      EXPECT_TRUE(mesh->isDestroying());
    } else {
      EXPECT_EQ(surfaceTexture(body), stamp);
      EXPECT_EQ(iconTexture(body), stamp);
      EXPECT_EQ(dress.light->color, (platform::Color{0.0f, 1.0f, 0.0f, 1.0f}));
      EXPECT_EQ(dress.secondaryMesh.get(), mesh);
      EXPECT_FALSE(mesh->isDestroying());
    }
    // The effects stay as they are either way.
    EXPECT_EQ(dress.fireCycloneParticle.get(), swirl);
    EXPECT_EQ(dress.fireMistParticle.get(), mist);
    EXPECT_FALSE(swirl->isDestroying());
    EXPECT_FALSE(mist->isDestroying());
    EXPECT_EQ(dress.fireSprays, jets);
    // The next pass starts with a new tier of the same name, so the body of this one is cleared
    // away first.
    game.clearBodies();
  }
}

TEST_F(SkinTest, SwirlAndMistFollowTheBandWhileJetsStayOnceAdded) {
  const auto swirl = marker("Swirl");
  const auto mist = marker("Mist");
  // Two different records with the same templates: still different bands.
  const auto hot = band("Hot", 0, 99, [&](ObjectTier& t) {
    t.fireCycloneParticle = swirl;
    t.fireMistParticle = mist;
    t.fireSprayParticle = marker("Jet");
  });
  const auto hotter = band("Hotter", 100, 199, [&](ObjectTier& t) {
    t.fireCycloneParticle = swirl;
    t.fireMistParticle = mist;
    t.fireSprayParticle = marker("OtherJet");
  });
  // Has none of the three effect templates, so moving here shows which effects are taken off and
  // which remain.
  const auto plain = band("Plain", 200, 299);
  useTiers({hot, hotter, plain});
  GravityForce& body = makeBody(50.0f);
  WorldSkin& dress = skin(body);
  SceneObject* firstSwirl = dress.fireCycloneParticle.get();
  SceneObject* firstMist = dress.fireMistParticle.get();
  ASSERT_TRUE(firstSwirl && firstMist);
  EXPECT_EQ(firstSwirl->transform().parent(), &body.transform());
  ASSERT_EQ(dress.fireSprays.size(), 2u);
  const std::vector<platform::Ref<SceneObject>> jets = dress.fireSprays;
  const auto turn = [](const platform::Ref<SceneObject>& jet, float x) {
    // The absolute dot product is 1 for equal rotations, whatever the sign of the quaternion.
    // Turns of -90 and 90 degrees about x give 0 between them, so the two jets cannot be mistaken
    // for each other.
    return std::fabs(glm::dot(jet->transform().localRotation(), platform::eulerToQuat({x, 0.0f, 0.0f})));
  };
  EXPECT_NEAR(turn(jets[0], -90.0f), 1.0f, 1e-5f) << "the first jet points one way";
  EXPECT_NEAR(turn(jets[1], 90.0f), 1.0f, 1e-5f) << "the second the other way";
  EXPECT_EQ(jets[0]->name(), "Jet");

  setMass(body, 150.0f);
  ASSERT_TRUE(dress.fireCycloneParticle && dress.fireMistParticle);
  // Both bands use the same swirl and mist templates, so new objects here mean that the change of
  // tier triggers the replacement, not a change of template.
  EXPECT_NE(dress.fireCycloneParticle.get(), firstSwirl);
  EXPECT_NE(dress.fireMistParticle.get(), firstMist);
  EXPECT_TRUE(firstSwirl->isDestroying());
  EXPECT_TRUE(firstMist->isDestroying());
  EXPECT_EQ(dress.fireSprays, jets) << "jets are not replaced";

  // Kept before the next change, which empties the skin's handles; without these pointers the old
  // objects could not be checked.
  SceneObject* secondSwirl = dress.fireCycloneParticle.get();
  SceneObject* secondMist = dress.fireMistParticle.get();
  setMass(body, 250.0f);
  EXPECT_FALSE(dress.fireCycloneParticle);
  EXPECT_FALSE(dress.fireMistParticle);
  EXPECT_TRUE(secondSwirl->isDestroying());
  EXPECT_TRUE(secondMist->isDestroying());
  // Comparing the list shows that the references are kept; the loop after it makes sure that the
  // objects behind them are not about to be destroyed.
  EXPECT_EQ(dress.fireSprays, jets) << "jets are never removed";
  for (const auto& jet : jets) EXPECT_FALSE(jet->isDestroying());
}

TEST_F(SkinTest, ALuminousBodyTurningDarkKeepsItsLight) {
  const auto star = band("Star", 100, 199, [](ObjectTier& t) {
    t.emitLight = true;
    t.lightColor = {1.0f, 0.5f, 0.0f, 1.0f};
    t.lightRange = 120.0f;
  });
  const auto cinder = band("Cinder", 200, 299);
  useTiers({star, cinder});
  GravityForce& body = makeBody(150.0f);
  // Moves from the luminous band to the dark one. The surface changes to Lit, while the light
  // stays on with the colour and range of the former band.
  setMass(body, 250.0f);
  EXPECT_EQ(skin(body).thisRenderer->sharedMaterial()->kind(), platform::MaterialKind::Lit);
  const platform::Light* light = skin(body).light.get();
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->enabled());
  EXPECT_EQ(light->color, star->lightColor);
  EXPECT_FLOAT_EQ(light->range, 120.0f);
}

TEST_F(SkinTest, AMassOutsideEveryBandLogsOnlyForABodyThatNeverHadOne) {
  const auto lower = band("Lower", 0, 59);
  const auto upper = band("Upper", 62, 80000);
  useTiers({lower, upper});
  // Cleared after the tiers are set, so the errors counted below come from creating this one body.
  game.log().clear();
  // A half goes to the even neighbour, so 60.5 becomes 60, above Lower's 59 and below Upper's 62.
  GravityForce& orphan = makeBody(60.5f);  // 60 lies in the gap
  EXPECT_FALSE(skin(orphan).getTier());
  EXPECT_EQ(skin(orphan).getTierName(), "");
  const auto& entries = game.log().entries();
  std::vector<std::string> errors;
  for (const auto& entry : entries) {
    // Messages of other levels are left out, so extra information in the log does not upset the
    // count.
    if (entry.level == platform::LogLevel::Error) errors.push_back(entry.text);
  }
  ASSERT_EQ(errors.size(), 2u);
  // The two messages are expected in this order. The first has nothing between "objeto" and "de
  // masa" where a name would stand, while the second ends with the body's name.
  EXPECT_EQ(errors[0], "Tier no asignado en objeto  de masa 60.5");
  EXPECT_EQ(errors[1], "Tier no asignado en objeto " + orphan.gameObject().name());

  GravityForce& dressed = makeBody(30.0f);
  game.log().clear();
  // 61 lies in the same gap, but this body already has a tier from its mass of 30, so it keeps
  // that one and the missing band is not reported.
  setMass(dressed, 61.0f);
  EXPECT_EQ(skin(dressed).getTier(), lower) << "keeps its band";
  EXPECT_EQ(game.log().count(platform::LogLevel::Error, "Tier no asignado"), 0u);
}

}  // namespace
