// The refraction effect: its passes drawn into the destination, and whether
// it stays enabled on platforms with and without full-screen effects.
#include "support/TestApp.hpp"

#include "platform/Application.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ImageEffect.hpp"
#include "platform/core/Scene.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "ui/ImageRefractionEffect.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace accretion {
namespace {

using Call = platform::RecordingImageEffectContext::Call;

// The headless backend, but claiming full-screen effects.
class EffectsBackend final : public platform::Backend {
 public:
  // Calls go to the inner headless backend, except for the name, the touch answer and the support
  // for image effects, which are fixed here.
  std::string_view name() const override { return "effects"; }
  double advanceClock() override { return m_inner.advanceClock(); }
  void pollEvents(platform::Input& input, platform::BackendEvents& events) override { m_inner.pollEvents(input, events); }
  void render(platform::Application& app) override { m_inner.render(app); }
  bool screenshot(const std::string& path) override { return m_inner.screenshot(path); }
  bool openUrl(const std::string& url) override { return m_inner.openUrl(url); }
  glm::ivec2 screenSize() const override { return m_inner.screenSize(); }
  bool isTouchDevice() const override { return false; }
  bool supportsImageEffects() const override { return true; }

 private:
  platform::HeadlessBackend m_inner;
};

// The pass count decides how many draws the effect owes: 3 passes must give draws with pass 0, 1
// and 2.
platform::MaterialPtr refraction(int passes) {
  auto material = std::make_shared<platform::Material>("Refraction", platform::MaterialKind::ImageEffect);
  material->setPassCount(passes);
  return material;
}

// The camera and the effect share one object, which is where imageEffectsOf looks for effects. The
// material may be null, for the case without one.
void buildCamera(platform::Scene& scene, platform::MaterialPtr material) {
  platform::SceneObject& camera = scene.createObject("camera");
  camera.addComponent<platform::Camera>();
  camera.addComponent<ImageRefractionEffect>().material = std::move(material);
}

TEST(ImageRefractionEffectTest, DrawsEveryPassInOrderIntoTheDestination) {
  testing_support::TestApp test;
  // The effect is added by hand and no frame runs, so onRenderImage is tested apart from the
  // question of whether the effect stays enabled.
  auto& effect = test.scene().createObject("camera").addComponent<ImageRefractionEffect>();
  effect.material = refraction(3);
  const platform::RenderImage source{1, 640, 360}, destination{2, 640, 360}, scratch{3, 320, 180};
  platform::RecordingImageEffectContext context(source, destination);
  // The context records this call too, as calls[0], so the effect's own calls begin at index 1.
  context.setRenderTarget(scratch);  // left elsewhere by whatever ran before

  effect.onRenderImage(context);
  const auto& calls = context.calls();
  // One call from the test, one target change by the effect and 3 draws make 5. The check is fatal
  // because the lines below index into the list.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[1].kind, Call::Kind::SetRenderTarget);
  EXPECT_EQ(calls[1].target, destination);
  for (int pass = 0; pass < 3; ++pass) {
    const Call& draw = calls[static_cast<size_t>(2 + pass)];
    EXPECT_EQ(draw.kind, Call::Kind::Draw);
    EXPECT_EQ(draw.target, destination);
    EXPECT_EQ(draw.materialId, effect.material->id());
    EXPECT_EQ(draw.pass, pass);
  }
}

TEST(ImageRefractionEffectTest, StaysEnabledOnlyWhereFullScreenEffectsRunAndItHasAMaterial) {
  testing_support::TestApp headless([](platform::Scene& scene) { buildCamera(scene, refraction(2)); });
  headless.frame();
  EXPECT_FALSE(headless.scene().findObjectOfType<ImageRefractionEffect>()->enabled());
  // The effect must also be missing from the camera's list of effects, not just report itself as
  // disabled.
  EXPECT_TRUE(platform::imageEffectsOf(*headless.scene().findObject("camera")).empty());

  struct Case {
    bool material;
    bool enabled;
  };
  // The backend supports effects in both cases, so the material alone decides the outcome. The
  // headless run above covers the opposite: a material without the support.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    // Declared before the application, so it is destroyed after it.
    EffectsBackend backend;
    platform::Application app(backend, {{"effects", [c](platform::Scene& scene) {
                                           buildCamera(scene, c.material ? refraction(2) : nullptr);
                                         }}});
    app.loadScene(0);
    app.runFrame();
    EXPECT_EQ(app.scene()->findObjectOfType<ImageRefractionEffect>()->enabled(), c.enabled) << c.material;
  }
}

}  // namespace
}  // namespace accretion
