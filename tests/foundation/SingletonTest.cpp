// Scene singletons (lazy lookup, missing-instance error, scene changes, quit),
// plain singletons, the random name builder, and the run that owns their state.
#include "support/TestApp.hpp"

#include "foundation/DataBuilder.hpp"
#include "foundation/SceneSingleton.hpp"
#include "foundation/Singleton.hpp"

#include <gtest/gtest.h>

using accretion::SceneSingleton;
using testing_support::TestApp;

namespace {

// Checks what Instance returns for a component looked up in the scene and for plain objects made
// on first use. The lifetime of a TestApp stands for a run: tests change its scene, shut it down,
// let it go out of scope or nest a second one inside it, then compare which object answers. The
// state belongs to the innermost living run, and the outer run's state is back once the inner app
// is destroyed. The last tests hold the random name sequence of DataBuilder to the same rule.
class Registry : public SceneSingleton<Registry> {
  ACCRETION_COMPONENT(Registry)
 public:
  // Tells which scene builder made the instance; 0 means none has set it.
  int sceneNumber = 0;
};

class Counter : public accretion::Singleton<Counter> {
 public:
  int value = 0;
};

// Counts the instances alive, to see the run's state go with the run.
class Tracked : public accretion::Singleton<Tracked> {
 public:
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  static inline int alive = 0;
};

// Has to follow the logged message word for word, class name included, or the count of errors
// finds nothing.
const std::string kMissing = "An instance of Registry is needed in the scene, but there is none.";

}  // namespace

TEST(SingletonTest, InstanceIsFoundLazilyAndMissingOnesAreLoggedEachTime) {
  std::vector<platform::SceneEntry> scenes = {
      {"empty", {}},
      {"first", [](platform::Scene& s) { s.createObject("registry").addComponent<Registry>().sceneNumber = 1; }},
      {"second", [](platform::Scene& s) { s.createObject("registry").addComponent<Registry>().sceneNumber = 2; }},
  };
  // Starts in the scene at index 0, the one without a Registry.
  TestApp test(scenes, 0);
  EXPECT_EQ(Registry::Instance(), nullptr);
  EXPECT_EQ(Registry::Instance(), nullptr);
  // Two failed lookups give two errors: a miss is neither remembered nor reported only once.
  EXPECT_EQ(test.log().count(platform::LogLevel::Error, kMissing), 2u);

  test.app().loadScene(1);
  ASSERT_NE(Registry::Instance(), nullptr);
  EXPECT_EQ(Registry::Instance()->sceneNumber, 1);
  // This destroys the scene the last lookup found its Registry in, so a pointer kept from there
  // must not be returned.
  test.app().loadScene(2);
  ASSERT_NE(Registry::Instance(), nullptr) << "the cache of a destroyed scene is found again";
  EXPECT_EQ(Registry::Instance()->sceneNumber, 2);
}

TEST(SingletonTest, AfterQuitInstanceIsEmptyAndSilent) {
  TestApp test([](platform::Scene& s) { s.createObject("registry").addComponent<Registry>(); });
  ASSERT_NE(Registry::Instance(), nullptr);
  test.app().shutdown();
  // Drops what start and shutdown logged, so the check below sees only the lookup after the quit.
  test.log().clear();
  EXPECT_EQ(Registry::Instance(), nullptr);
  EXPECT_TRUE(test.log().entries().empty());
}

TEST(SingletonTest, ANewRunStartsWithAFreshSingletonState) {
  {
    TestApp first([](platform::Scene& s) { s.createObject("registry").addComponent<Registry>(); });
    // The quit silences lookups in this run; the block then ends it, and the second run must not
    // inherit that state.
    first.app().shutdown();
  }
  TestApp second([](platform::Scene& s) { s.createObject("registry").addComponent<Registry>(); });
  EXPECT_NE(Registry::Instance(), nullptr);
}

// The same address and a value that goes from 41 to 42 through a second call show that both calls
// reach one object.
TEST(SingletonTest, PlainSingletonIsMadeOnceOnFirstUse) {
  Counter& first = Counter::Instance();
  first.value = 41;
  EXPECT_EQ(&Counter::Instance(), &first);
  EXPECT_EQ(++Counter::Instance().value, 42);
}

TEST(SingletonTest, EachRunHasItsOwnPlainSingletonsAndTakesThemAlong) {
  {
    TestApp first;
    Counter::Instance().value = 41;
    Tracked::Instance();
    EXPECT_EQ(Tracked::alive, 1);
  }
  EXPECT_EQ(Tracked::alive, 0) << "destroyed with the run";
  TestApp outer;
  // The 41 written in the first run is gone.
  EXPECT_EQ(Counter::Instance().value, 0) << "a new run starts with a new one";
  Counter::Instance().value = 7;
  {
    TestApp inner;
    EXPECT_EQ(Counter::Instance().value, 0) << "a run inside another has its own";
    Counter::Instance().value = 99;
  }
  EXPECT_EQ(Counter::Instance().value, 7) << "the inner run leaves the outer run's alone";
}

TEST(SingletonTest, SceneSingletonsOfARunInsideAnotherAreFoundInItsOwnScene) {
  TestApp outer([](platform::Scene& s) { s.createObject("registry").addComponent<Registry>().sceneNumber = 1; });
  ASSERT_NE(Registry::Instance(), nullptr);
  {
    TestApp inner([](platform::Scene& s) { s.createObject("registry").addComponent<Registry>().sceneNumber = 2; });
    ASSERT_NE(Registry::Instance(), nullptr);
    EXPECT_EQ(Registry::Instance()->sceneNumber, 2);
    // Only the inner run quits. Its own lookup turns empty at once, while the outer one is checked
    // after the inner app is destroyed.
    inner.app().shutdown();
    EXPECT_EQ(Registry::Instance(), nullptr);
  }
  ASSERT_NE(Registry::Instance(), nullptr) << "the inner run's quit leaves the outer run running";
  EXPECT_EQ(Registry::Instance()->sceneNumber, 1);
}

// The inner run reseeds and draws between the outer run's two names. Seeding with 5 again and
// drawing twice without a break must give the same pair, so the inner draws did not move the outer
// sequence.
TEST(DataBuilderTest, ARunInsideAnotherLeavesTheOuterRunsNamesAlone) {
  TestApp outer;
  accretion::DataBuilder::Seed(5);
  const std::string first = accretion::DataBuilder::RandomString(8);
  {
    TestApp inner;
    accretion::DataBuilder::Seed(9);
    accretion::DataBuilder::RandomString(8);
  }
  const std::string second = accretion::DataBuilder::RandomString(8);
  accretion::DataBuilder::Seed(5);
  EXPECT_EQ(accretion::DataBuilder::RandomString(8), first);
  EXPECT_EQ(accretion::DataBuilder::RandomString(8), second);
}

TEST(DataBuilderTest, RandomStringsAreUpperCaseLettersOfTheAskedSize) {
  accretion::DataBuilder::Seed(99);
  EXPECT_EQ(accretion::DataBuilder::RandomString(0), "");
  // A negative size counts as zero and does not wrap to a huge length.
  EXPECT_EQ(accretion::DataBuilder::RandomString(-4), "");
  bool sawA = false;
  bool sawZ = false;
  // 6000 letters are enough to expect both ends of the alphabet, which catches a range that is one
  // letter short; the fixed seed makes the outcome repeatable.
  for (int i = 0; i < 2000; ++i) {
    const std::string letters = accretion::DataBuilder::RandomString(3);
    ASSERT_EQ(letters.size(), 3u);
    for (char c : letters) {
      ASSERT_GE(c, 'A');
      ASSERT_LE(c, 'Z');
      sawA |= c == 'A';
      sawZ |= c == 'Z';
    }
  }
  EXPECT_TRUE(sawA && sawZ);
  accretion::DataBuilder::Seed(5);
  const std::string first = accretion::DataBuilder::RandomString(8);
  accretion::DataBuilder::Seed(5);
  EXPECT_EQ(accretion::DataBuilder::RandomString(8), first);
}
