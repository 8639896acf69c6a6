// Render targets: creation, their texture, and their loss and recreation around a reset.
#include <gmock/gmock.h>

#include "ResourcesFixture.h"
#include "core/object_chain.h"
#include "kernel/graphics/impl/CDx9Target.h"

namespace zant::test {
namespace {

using kernel_impl::CDx9Resources;
using ::testing::ElementsAre;

class TargetTest : public ResourcesTest {
protected:
  // Gives an empty description when the target has no colour surface, so a lost surface shows up
  // as a failed comparison instead of a null dereference.
  static platform::SurfaceDesc ColourDesc(const target_ptr& target) {
    platform::IDeviceSurface* surface = CDx9Resources::ColourSurface(target.get());
    return surface ? surface->GetDesc() : platform::SurfaceDesc{};
  }
};

TEST_F(TargetTest, FormatFollowsTheAlphaChoiceInTheDefaultPool) {
  // All four combinations, to show that asking for depth has no effect on the colour format. The
  // back buffer format passed in has no alpha, so with alpha on the target must switch to
  // A8R8G8B8.
  const struct {
    bool depth, alpha;
    uint32_t format;
  } cases[] = {
      {false, false, platform::kFormatX8R8G8B8},
      {false, true, platform::kFormatA8R8G8B8},
      {true, false, platform::kFormatX8R8G8B8},
      {true, true, platform::kFormatA8R8G8B8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << " alpha " << c.alpha);
    const target_ptr target =
        resources.CreateTarget(300, 170, c.depth, c.alpha, platform::kFormatX8R8G8B8, platform::kFormatD24S8);
    ASSERT_TRUE(target);
    const platform::SurfaceDesc colour = ColourDesc(target);
    EXPECT_EQ(colour.format, c.format);
    EXPECT_EQ(colour.usage, platform::kUsageRenderTarget);
    EXPECT_EQ(colour.pool, platform::kPoolDefault);
    EXPECT_EQ(colour.width, 300);
    EXPECT_EQ(colour.height, 170);
    const texture_ptr texture = target->GetTexture();
    EXPECT_EQ(texture->GetWidth(), 300);
    // Neither 300 nor 170 is a power of two, so equal texture and image widths show that the size
    // isn't rounded up.
    EXPECT_EQ(texture->GetImageWidth(), 300);
    EXPECT_EQ(texture->GetImageHeight(), 170);
    platform::IDeviceSurface* depth = CDx9Resources::DepthSurface(target.get());
    // The depth surface must exist exactly when it was asked for, so an unwanted one fails as well
    // as a missing one.
    ASSERT_EQ(depth != nullptr, c.depth);
    if (depth) {
      EXPECT_EQ(depth->GetDesc().format, platform::kFormatD24S8);
      EXPECT_EQ(depth->GetDesc().width, 300);
      EXPECT_EQ(depth->GetDesc().height, 170);
    }
  }
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(TargetTest, CreationFailures) {
  failing.fail_textures = true;
  // A failed target is a null pointer and a logged warning, not an exception as with buffers, so
  // callers have to check the result.
  EXPECT_FALSE(failing_resources.CreateTarget(8, 8, true, true, platform::kFormatX8R8G8B8, platform::kFormatD24S8));
  EXPECT_THAT(Warnings(), ElementsAre("Error: can't create render target texture."));

  // Cleared so that the next check sees only the depth warning.
  log->Clear();
  failing.fail_textures = false;
  // Here the colour texture succeeds and the depth buffer fails, which leaves a half-built target
  // to clean up.
  failing.fail_depth = true;
  EXPECT_FALSE(failing_resources.CreateTarget(8, 8, true, true, platform::kFormatX8R8G8B8, platform::kFormatD24S8));
  EXPECT_THAT(Warnings(), ElementsAre("Error: can't create render target depth buffer."));
  // The chain links the live targets; a null head means neither failed attempt left one behind.
  EXPECT_EQ(core::object_chain<kernel_impl::CDx9Target>::Head(), nullptr);
}

TEST_F(TargetTest, ItsTextureKeepsTheTargetAlive) {
  target_ptr target = resources.CreateTarget(8, 8, false, true, platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  texture_ptr texture = target->GetTexture();
  // Drops the caller's only reference to the target. The texture still holds it, so code may keep
  // just the texture and go on drawing with it.
  target.reset();
  ASSERT_NE(core::object_chain<kernel_impl::CDx9Target>::Head(), nullptr);
  EXPECT_EQ(texture->GetWidth(), 8);
  EXPECT_NE(CDx9Resources::DeviceTexture(texture.get()), nullptr);
  // The last reference goes, and the target leaves the chain with it. A reference held in both
  // directions would keep the pair alive for ever.
  texture.reset();
  EXPECT_EQ(core::object_chain<kernel_impl::CDx9Target>::Head(), nullptr);
}

TEST_F(TargetTest, AfterAResetATargetIsBlackWithItsSizeFormatAndDepthKept) {
  const target_ptr target =
      resources.CreateTarget(30, 20, true, false, platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  const texture_ptr texture = target->GetTexture();
  SetPixel(texture.get(), 0, 3, 4, {0, 0, 255, 255});
  // Confirms that the write arrived; otherwise the black pixel after the reset would prove
  // nothing.
  ASSERT_THAT(Pixel(texture.get(), 0, 3, 4), ElementsAre(0, 0, 255, 255));

  resources.ReleaseForReset();
  EXPECT_EQ(CDx9Resources::ColourSurface(target.get()), nullptr);
  EXPECT_EQ(CDx9Resources::DepthSurface(target.get()), nullptr);
  // The texture object taken before the reset stays valid but empty, so a lock gives null until
  // the target is restored.
  EXPECT_EQ(texture->Lock(true), nullptr);

  // The depth format differs from the one at creation on purpose: it is taken from this call,
  // while the size and the choices of depth and alpha are remembered by the target.
  resources.RestoreTargets(platform::kFormatX8R8G8B8, platform::kFormatD16);
  // Contents aren't carried over, so whoever drew into the target has to draw again. The pixel is
  // read through the old texture pointer, which now reaches the new device texture.
  EXPECT_THAT(Pixel(texture.get(), 0, 3, 4), ElementsAre(0, 0, 0, 0));
  const platform::SurfaceDesc colour = ColourDesc(target);
  EXPECT_EQ(colour.format, platform::kFormatX8R8G8B8);
  EXPECT_EQ(colour.width, 30);
  EXPECT_EQ(colour.height, 20);
  EXPECT_EQ(texture->GetImageWidth(), 30);
  platform::IDeviceSurface* depth = CDx9Resources::DepthSurface(target.get());
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->GetDesc().format, platform::kFormatD16);  // the new mode's
  EXPECT_EQ(depth->GetDesc().width, 30);
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(TargetTest, RecreationFailuresLeaveTheTargetEmpty) {
  const target_ptr target =
      failing_resources.CreateTarget(8, 8, true, true, platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  failing_resources.ReleaseForReset();
  failing.fail_textures = true;
  failing_resources.RestoreTargets(platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  // A failure while restoring is only logged, so the caller learns of it from the missing surface.
  EXPECT_THAT(Warnings(), ElementsAre("Error: can't recreate render target texture."));
  EXPECT_EQ(CDx9Resources::ColourSurface(target.get()), nullptr);

  log->Clear();
  failing.fail_textures = false;
  failing.fail_depth = true;
  // The target is still empty from the failed attempt, so it can be tried again without another
  // ReleaseForReset.
  failing_resources.RestoreTargets(platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  EXPECT_THAT(Warnings(), ElementsAre("Error: can't recreate render target depth buffer."));
  // The colour texture was created this time but is dropped along with the failed depth buffer, so
  // a target has both of its parts or neither.
  EXPECT_EQ(CDx9Resources::ColourSurface(target.get()), nullptr);
  EXPECT_EQ(CDx9Resources::DepthSurface(target.get()), nullptr);

  // The next reset brings it back.
  failing.fail_depth = false;
  failing_resources.RestoreTargets(platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  EXPECT_NE(CDx9Resources::ColourSurface(target.get()), nullptr);
  EXPECT_NE(CDx9Resources::DepthSurface(target.get()), nullptr);
  EXPECT_EQ(target->GetTexture()->GetWidth(), 8);
}

TEST_F(TargetTest, ReleaseAllEmptiesTargetsAndLookupsRefuseForeignOnes) {
  const target_ptr target = resources.CreateTarget(8, 8, true, true, platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  // No reset follows here; the target object stays with its owner and just loses its surfaces.
  resources.ReleaseAll();
  EXPECT_EQ(CDx9Resources::ColourSurface(target.get()), nullptr);
  EXPECT_EQ(CDx9Resources::DepthSurface(target.get()), nullptr);

  // A target from outside the engine, whose surfaces the lookups can't know. They must answer null
  // instead of treating it as their own class.
  struct Foreign final : ITarget, core::referrable {
    int AddRef() override { return referrable::AddRef(); }
    int Release() override { return referrable::Release(); }
    texture_ptr GetTexture() override { return {}; }
  } foreign;
  EXPECT_EQ(CDx9Resources::ColourSurface(&foreign), nullptr);
  EXPECT_EQ(CDx9Resources::DepthSurface(&foreign), nullptr);
  EXPECT_EQ(CDx9Resources::ColourSurface(nullptr), nullptr);
}

}  // namespace
}  // namespace zant::test
