// Tests of the post-render hook: which effects a camera's object runs, and what an effect draws.
#include "platform/render/Camera.hpp"
#include "platform/render/ImageEffect.hpp"
#include "platform/data/Resources.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace {

using Call = RecordingImageEffectContext::Call;

// Draws every pass of its material straight into the destination.
class PassesEffect final : public ImageEffect {
  ACCRETION_COMPONENT(PassesEffect)

 public:
  // Must be set before onRenderImage, which dereferences it. Tests that only list the effects can
  // leave it empty.
  MaterialPtr material;

  void onRenderImage(ImageEffectContext& context) override {
    // The target is set even though a context starts out on its destination, so this adds one call
    // ahead of the draws.
    context.setRenderTarget(context.destination());
    for (int pass = 0; pass < material->passCount(); ++pass) context.drawFullScreenQuad(*material, pass);
  }
};

TEST(ImageEffectTest, ACameraRunsItsEnabledEffectsInComponentOrder) {
  testing_support::TestApp test;
  SceneObject& cameraObject = test.scene().createObject("camera");
  cameraObject.addComponent<Camera>();
  auto& first = cameraObject.addComponent<PassesEffect>();
  auto& skipped = cameraObject.addComponent<PassesEffect>();
  auto& last = cameraObject.addComponent<PassesEffect>();
  skipped.setEnabled(false);

  // The pointers are compared, so this checks both the order of adding and that the disabled
  // effect in the middle leaves no gap.
  EXPECT_EQ(imageEffectsOf(cameraObject), (std::vector<ImageEffect*>{&first, &last}));

  cameraObject.setActive(false);
  EXPECT_TRUE(imageEffectsOf(cameraObject).empty()) << "an inactive camera runs nothing";
  cameraObject.setActive(true);

  SceneObject& plain = test.scene().createObject("plain camera");
  plain.addComponent<Camera>();
  // A camera without effects gives an empty list, not an error.
  EXPECT_TRUE(imageEffectsOf(plain).empty());
  // Effects on a child belong to another camera, if any.
  test.scene().createObject("child", &plain.transform()).addComponent<PassesEffect>();
  EXPECT_TRUE(imageEffectsOf(plain).empty());
}

TEST(ImageEffectTest, TheRecordingContextKeepsTargetsAndPassesInOrder) {
  // The three images differ in their first number, and scratch in size too, so a mixed-up target
  // cannot pass the comparisons.
  const RenderImage source{11, 640, 360}, destination{12, 640, 360}, scratch{13, 320, 180};
  RecordingImageEffectContext context(source, destination);
  EXPECT_EQ(context.source(), source);
  EXPECT_EQ(context.destination(), destination);
  EXPECT_EQ(context.renderTarget(), destination) << "an effect starts drawing into its destination";

  const Material blur("Blur", MaterialKind::ImageEffect);
  context.drawFullScreenQuad(blur, 0);
  context.setRenderTarget(scratch);
  context.drawFullScreenQuad(blur, 1);

  // Draw, set target, draw: the destination set at the start and the reads above are not recorded
  // as calls.
  ASSERT_EQ(context.calls().size(), 3u);
  EXPECT_EQ(context.calls()[0].kind, Call::Kind::Draw);
  // Each draw keeps the target that was current when it was made, so the later switch to scratch
  // does not change this entry.
  EXPECT_EQ(context.calls()[0].target, destination);
  EXPECT_EQ(context.calls()[0].materialId, blur.id());
  EXPECT_EQ(context.calls()[0].materialName, "Blur");
  EXPECT_EQ(context.calls()[1].kind, Call::Kind::SetRenderTarget);
  EXPECT_EQ(context.calls()[1].target, scratch);
  EXPECT_EQ(context.calls()[2].target, scratch);
  EXPECT_EQ(context.calls()[2].pass, 1);
  EXPECT_EQ(context.renderTarget(), scratch);
}

TEST(ImageEffectTest, TheRefractionAssetDrawsItsTwoPasses) {
  testing_support::TestApp test;
  // The asset folder is built from the source directory, so the test does not depend on the
  // directory it is run from.
  Resources resources(test.app().log(), (std::filesystem::path(ACCRETION_SOURCE_DIR) / "assets").string(), nullptr);
  SceneObject& cameraObject = test.scene().createObject("camera");
  cameraObject.addComponent<Camera>();
  auto& effect = cameraObject.addComponent<PassesEffect>();
  effect.material = resources.loadMaterial("Materials/Refraction");
  // An assertion, not an expectation: the effect dereferences the material, so the test has to
  // stop here if loading failed.
  ASSERT_TRUE(effect.material);

  RecordingImageEffectContext context({1, 1280, 720}, {2, 1280, 720});
  for (ImageEffect* each : imageEffectsOf(cameraObject)) each->onRenderImage(context);
  // One call sets the target and two draw, which also proves that the material has exactly two
  // passes.
  ASSERT_EQ(context.calls().size(), 3u);
  for (int pass = 0; pass < 2; ++pass) {
    // Skips call 0, the target change, so pass 0 is call 1 and pass 1 is call 2.
    const Call& draw = context.calls()[static_cast<size_t>(pass) + 1];
    EXPECT_EQ(draw.kind, Call::Kind::Draw);
    EXPECT_EQ(draw.pass, pass);
    EXPECT_EQ(draw.target, (RenderImage{2, 1280, 720}));
    EXPECT_EQ(draw.materialName, "Refraction");
  }
}

}  // namespace
}  // namespace platform
