// Created textures: copy, gray, names and locks.
#include <climits>

#include <gmock/gmock.h>

#include "ResourcesFixture.h"
#include "core/object_chain.h"
#include "kernel/graphics/impl/CDx9Texture.h"

namespace zant::test {
namespace {

using ::testing::ElementsAre;

// A texture that is not the engine's.
class ForeignTexture final : public ITexture, public core::referrable {
public:
  // Forwards to the counting in referrable, so a texture_ptr can own a heap instance although the
  // engine did not make it.
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  const std::string& GetName() const override { return _name; }
  bool IsGray() const override { return false; }
  const core::int_size& GetSize() const override { return _size; }
  int GetWidth() const override { return 0; }
  int GetHeight() const override { return 0; }
  const core::int_size& GetImageSize() const override { return _size; }
  int GetImageWidth() const override { return 0; }
  int GetImageHeight() const override { return 0; }
  // Answers null for any rectangle, since there are no pixels behind this texture.
  void* Lock(bool, int, int, int, int) override { return nullptr; }
  void Unlock() override {}

private:
  std::string _name;
  core::int_size _size;
};

class TextureTest : public ResourcesTest {
protected:
  // A texture with every pixel of every level set to bgra.
  texture_ptr Filled(int width, int height, std::vector<uint8_t> bgra, const char* name = nullptr) {
    // CreateTexture makes a single level, so filling level 0 covers the whole texture.
    texture_ptr texture = resources.CreateTexture(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) SetPixel(texture.get(), 0, x, y, bgra);
    // Named after the pixels are written, because a named texture no longer gives out write locks.
    if (name) resources.SetTextureName(texture, name);
    return texture;
  }
};

TEST_F(TextureTest, CreateTextureKeepsItsExactSizeUnnamed) {
  // Neither side is a power of two: unlike LoadTexture, CreateTexture does not pad, and image size
  // and texture size are the same.
  const texture_ptr texture = resources.CreateTexture(300, 20);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetWidth(), 300);
  EXPECT_EQ(texture->GetHeight(), 20);
  EXPECT_EQ(texture->GetImageWidth(), 300);
  EXPECT_EQ(texture->GetImageHeight(), 20);
  EXPECT_EQ(texture->GetName(), "");
  platform::SurfaceDesc desc;
  ASSERT_TRUE(kernel_impl::CDx9Resources::DeviceTexture(texture.get())->GetLevelDesc(0, &desc));
  EXPECT_EQ(desc.format, platform::kFormatA8R8G8B8);
  EXPECT_EQ(desc.pool, platform::kPoolManaged);
  EXPECT_EQ(LevelCount(texture.get()), 1);

  failing.fail_textures = true;
  EXPECT_FALSE(failing_resources.CreateTexture(4, 4));
  // This warning carries no error code, unlike the one for a failed load.
  EXPECT_THAT(Warnings(), ElementsAre("Error: can't create texture"));
}

TEST_F(TextureTest, TexturesLiveWhileReferencedAndLeaveTheirChain) {
  texture_ptr first = resources.CreateTexture(4, 4);
  texture_ptr second = first;
  EXPECT_EQ(core::object_chain<kernel_impl::CDx9Texture>::Head(), first.get());
  // Drops one of two references, so the texture must stay alive and linked; the second reset
  // releases the last one and unlinks it.
  first.reset();
  EXPECT_NE(core::object_chain<kernel_impl::CDx9Texture>::Head(), nullptr);
  second.reset();
  EXPECT_EQ(core::object_chain<kernel_impl::CDx9Texture>::Head(), nullptr);
}

TEST_F(TextureTest, CopyTextureCopiesEveryLevelNameImageSizeAndGrayFlag) {
  // A mipped texture made by hand, so every level can hold its own marker.
  auto mipped_device = device.CreateTexture(8, 4, 4, 0, platform::kFormatA8R8G8B8, platform::kPoolManaged, nullptr);
  // 8 × 4 with four levels is the full chain: 8 × 4, 4 × 2, 2 × 1 and 1 × 1.
  ASSERT_TRUE(mipped_device);
  texture_ptr mipped(new kernel_impl::CDx9Texture());
  // Attach takes over the device texture. The image size 6 × 3 differs from the surface's 8 × 4 on
  // purpose, so a copy that took it from the surface would be caught.
  static_cast<kernel_impl::CDx9Texture*>(mipped.get())->Attach(std::move(mipped_device), {6, 3});
  static_cast<kernel_impl::CDx9Texture*>(mipped.get())->SetGray(true);
  for (int level = 0; level < 4; ++level)
    SetPixel(mipped.get(), level, 0, 0, {static_cast<uint8_t>(level + 1), 2, 3, 4});
  // The last pixel of level 0 lies outside the 6 × 3 image, so finding it in the copy shows that
  // the padding is copied too.
  SetPixel(mipped.get(), 0, 7, 3, {9, 8, 7, 6});

  const texture_ptr copy = resources.CopyTexture(mipped, "copy");
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), mipped.get());
  EXPECT_EQ(copy->GetName(), "copy");
  EXPECT_TRUE(copy->IsGray());
  EXPECT_EQ(copy->GetImageWidth(), 6);
  EXPECT_EQ(copy->GetImageHeight(), 3);
  // Asserted before the loop, which reads four levels of the copy.
  ASSERT_EQ(LevelCount(copy.get()), 4);
  for (int level = 0; level < 4; ++level)
    EXPECT_EQ(Pixel(copy.get(), level, 0, 0), Pixel(mipped.get(), level, 0, 0)) << level;
  EXPECT_THAT(Pixel(copy.get(), 0, 7, 3), ElementsAre(9, 8, 7, 6));
  // The copy is its own: writing it leaves the source alone.
  SetPixel(copy.get(), 0, 0, 0, {0, 0, 0, 0});
  EXPECT_THAT(Pixel(mipped.get(), 0, 0, 0), ElementsAre(1, 2, 3, 4));
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(TextureTest, CopyTextureRefusals) {
  texture_ptr foreign(new ForeignTexture());
  EXPECT_FALSE(resources.CopyTexture(foreign, "x"));
  // A null texture is refused with the same warning as a foreign one.
  EXPECT_FALSE(resources.CopyTexture(texture_ptr(), "x"));
  EXPECT_THAT(Warnings(),
              ElementsAre("Error: there is no valid texture object.", "Error: there is no valid texture object."));

  log->Clear();
  const texture_ptr named = Filled(2, 2, {1, 2, 3, 4}, "stone");
  // The source was made by the other resources object and is intact, so only making the new
  // texture can fail. The warning names the source, as the copy was given no name.
  failing.fail_textures = true;
  EXPECT_FALSE(failing_resources.CopyTexture(named, nullptr));
  EXPECT_THAT(Warnings(), ElementsAre("Error: texture 'stone' - can't create copy."));

  log->Clear();
  // ReleaseAll takes the device texture away while named keeps the engine object and its name
  // alive, which leads to a different warning than a failed creation.
  resources.ReleaseAll();
  EXPECT_FALSE(resources.CopyTexture(named, nullptr));
  EXPECT_THAT(Warnings(), ElementsAre("Error: texture 'stone' has no valid dx texture."));
}

TEST_F(TextureTest, CopyOfAnotherFormatIsMadeButNotFilled) {
  // The recording device keeps only 32-bit pixels; the double makes 16-bit targets.
  const target_ptr target =
      failing_resources.CreateTarget(4, 4, false, false, platform::kFormatR5G6B5, platform::kFormatD24S8);
  ASSERT_TRUE(target);
  const texture_ptr copy = failing_resources.CopyTexture(target->GetTexture(), nullptr);
  // The copy is handed back even though its pixels were not transferred; the warning is the only
  // sign of that.
  EXPECT_TRUE(copy);
  EXPECT_THAT(Warnings(), ElementsAre("Unsupported texture format encountered when copying texture data."));
}

TEST_F(TextureTest, GrayValuesAreBlueHeavy) {
  // The values follow 0.1 red + 0.3 green + 0.6 blue, cut to an integer once, after adding: red
  // gives 25.5, so 25, and green 76.5, so 76. White shows the single cut, since cutting each part
  // would give 25 + 76 + 153 = 254, not 255.
  const struct {
    std::vector<uint8_t> bgra;
    uint8_t gray;
  } cases[] = {
      {{0, 0, 255, 200}, 25},  // red
      {{255, 0, 0, 7}, 153},   // blue
      {{0, 255, 0, 255}, 76},  // green
      {{255, 255, 255, 0}, 255}, {{10, 20, 30, 1}, 15},
  };
  for (const auto& c : cases) {
    const texture_ptr source = Filled(3, 2, c.bgra);
    const texture_ptr gray = resources.GetGrayTexture(source, nullptr);
    ASSERT_TRUE(gray);
    EXPECT_TRUE(gray->IsGray());
    EXPECT_FALSE(source->IsGray());
    // Reads the last pixel of the 3 × 2 texture. Alpha passes through unweighted.
    EXPECT_THAT(Pixel(gray.get(), 0, 2, 1), ElementsAre(c.gray, c.gray, c.gray, c.bgra[3]));
    // Graying works on a copy, so the source keeps its colours and its flag.
    EXPECT_EQ(Pixel(source.get(), 0, 2, 1), c.bgra);
  }
}

TEST_F(TextureTest, AGrayTextureIsItsOwnGrayVersionUnderItsOwnName) {
  const texture_ptr gray = resources.GetGrayTexture(Filled(2, 2, {0, 0, 255, 255}, "gem"), "gem");
  ASSERT_TRUE(gray);
  ASSERT_TRUE(gray->IsGray());
  // Asking for its own name, for null or for an empty name returns the same object; only a
  // different name, as below, makes a new texture.
  EXPECT_EQ(resources.GetGrayTexture(gray, "gem"), gray);
  EXPECT_EQ(resources.GetGrayTexture(gray, nullptr), gray);
  EXPECT_EQ(resources.GetGrayTexture(gray, ""), gray);
  const texture_ptr other = resources.GetGrayTexture(gray, "gem-dim");
  ASSERT_TRUE(other);
  EXPECT_NE(other, gray);
  EXPECT_EQ(other->GetName(), "gem-dim");
  EXPECT_TRUE(other->IsGray());
  // The weights add up to one, so a pixel that is already gray at 25 is still 25 in the second
  // gray texture.
  EXPECT_THAT(Pixel(other.get(), 0, 1, 1), ElementsAre(25, 25, 25, 255));
}

TEST_F(TextureTest, GrayRefusals) {
  texture_ptr foreign(new ForeignTexture());
  EXPECT_FALSE(resources.GetGrayTexture(foreign, "x"));
  EXPECT_THAT(Warnings(), ElementsAre("Error: there is no valid texture object."));

  log->Clear();
  const target_ptr target =
      failing_resources.CreateTarget(4, 4, false, false, platform::kFormatR5G6B5, platform::kFormatD24S8);
  EXPECT_FALSE(failing_resources.GetGrayTexture(target->GetTexture(), "flat"));
  // Two warnings because graying copies the texture first: the copy step reports the format and
  // hands back a texture, then the gray step refuses that one.
  EXPECT_THAT(Warnings(), ElementsAre("Unsupported texture format encountered when copying texture data.",
                                      "Error: can't gray texture flat - invalid texture format."));

  log->Clear();
  const texture_ptr source = failing_resources.CreateTexture(2, 2);
  failing_resources.SetTextureName(source, "rock");
  // Set only after source exists. FailingDevice fixes lockability when it creates a texture, so
  // source can still be locked and the copy made from it cannot.
  failing.unlockable_format = platform::kFormatA8R8G8B8;
  EXPECT_FALSE(failing_resources.GetGrayTexture(source, "rock-gray"));
  EXPECT_THAT(Warnings(), ElementsAre("Error: can't gray texture rock-gray - can't lock surface."));

  log->Clear();
  // Lifts the lock failure again, so the last case fails only because ReleaseAll took the device
  // texture away.
  failing.unlockable_format = platform::kFormatUnknown;
  failing_resources.ReleaseAll();
  EXPECT_FALSE(failing_resources.GetGrayTexture(source, "rock-gray"));
  // The copy step reports the missing device texture and the gray step the missing copy; both use
  // the source's name, not the requested one.
  EXPECT_THAT(Warnings(),
              ElementsAre("Error: texture 'rock' has no valid dx texture.", "Error: texture rock grayed copy empty."));
}

TEST_F(TextureTest, SetTextureNameNamesOnlyUnnamedTextures) {
  const texture_ptr texture = resources.CreateTexture(2, 2);
  // A null name counts as success and leaves the texture unnamed, which is why the next call can
  // still name it.
  EXPECT_TRUE(resources.SetTextureName(texture, nullptr));
  EXPECT_EQ(texture->GetName(), "");
  EXPECT_TRUE(resources.SetTextureName(texture, "first"));
  // The refusal shows only in the return value; nothing is logged, and the first name stays.
  EXPECT_FALSE(resources.SetTextureName(texture, "second"));
  EXPECT_EQ(texture->GetName(), "first");
  EXPECT_TRUE(log->Entries().empty());
  EXPECT_FALSE(resources.SetTextureName(texture_ptr(new ForeignTexture()), "x"));
  EXPECT_THAT(Warnings(), ElementsAre("Error: there is no valid texture object."));
}

TEST_F(TextureTest, NamedTexturesLockOnlyForReading) {
  const texture_ptr texture = resources.CreateTexture(4, 4);
  // The first argument means read-only, so false asks for a write lock, which an unnamed texture
  // grants.
  EXPECT_NE(texture->Lock(false), nullptr);
  texture->Unlock();
  resources.SetTextureName(texture, "shared");
  EXPECT_EQ(texture->Lock(false), nullptr);
  // A rectangle does not get around the rule: write locks are refused for part of a named texture
  // as for the whole.
  EXPECT_EQ(texture->Lock(false, 1, 1, 2, 2), nullptr);
  EXPECT_NE(texture->Lock(true), nullptr);
  texture->Unlock();
}

TEST_F(TextureTest, LockAnswersThePixelOfTheRectangleWithRowsOfWidthTimesFour) {
  const texture_ptr texture = resources.CreateTexture(20, 10);
  // The start of the level, used as the reference for the addresses below. Width 20 makes each row
  // 80 bytes.
  auto* base = static_cast<uint8_t*>(texture->Lock(true, 0, 0, 0, 0));
  ASSERT_NE(base, nullptr);
  texture->Unlock();
  // (7 × 20 + 5) × 4 puts the pixel 580 bytes behind the start.
  EXPECT_EQ(texture->Lock(true, 5, 7, 3, 2), base + (7 * 20 + 5) * 4);
  texture->Unlock();
  // The last pixel, at byte 796 of 800: a 1 × 1 rectangle in the corner is still inside.
  EXPECT_EQ(texture->Lock(false, 19, 9, 1, 1), base + (9 * 20 + 19) * 4);
  texture->Unlock();
  // A zero width or height locks the whole level.
  EXPECT_EQ(texture->Lock(true, 5, 5, 0, 3), base);
  texture->Unlock();
}

TEST_F(TextureTest, LockOutsideTheTextureAnswersNull) {
  const texture_ptr texture = resources.CreateTexture(20, 10);
  // The cases step over each edge by one, then start just past the right edge and ask for one
  // column too many. With INT_MAX, x + width would overflow an int, so the bounds have to be
  // tested without forming that sum.
  const struct {
    int x, y, width, height;
  } outside[] = {
      {-1, 0, 2, 2}, {0, -1, 2, 2},  {19, 0, 2, 1},      {0, 9, 1, 2},
      {20, 0, 1, 1}, {0, 0, 21, 10}, {1, 1, INT_MAX, 1}, {INT_MAX, 0, 1, 1},
  };
  for (const auto& r : outside)
    EXPECT_EQ(texture->Lock(true, r.x, r.y, r.width, r.height), nullptr)
        << r.x << "," << r.y << " " << r.width << "×" << r.height;
}

TEST_F(TextureTest, OnlyThirtyTwoBitTexturesLock) {
  const target_ptr flat =
      failing_resources.CreateTarget(4, 4, false, false, platform::kFormatR5G6B5, platform::kFormatD24S8);
  // The device double would lock this texture, as its format is not the unlockable one, so the
  // null comes from the engine's own format check.
  EXPECT_EQ(flat->GetTexture()->Lock(true), nullptr);
  const target_ptr opaque =
      resources.CreateTarget(4, 4, false, false, platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  // X8R8G8B8 has no alpha but is still 32 bits a pixel, which is what the rule asks for.
  EXPECT_NE(opaque->GetTexture()->Lock(true), nullptr);
}

TEST_F(TextureTest, ReleaseAllEmptiesTexturesButKeepsThem) {
  const texture_ptr texture = resources.CreateTexture(4, 4);
  resources.ReleaseAll();
  EXPECT_EQ(kernel_impl::CDx9Resources::DeviceTexture(texture.get()), nullptr);
  EXPECT_EQ(texture->Lock(true), nullptr);
  // Unlock has to cope with a texture that has no device texture and whose Lock just failed.
  texture->Unlock();
  EXPECT_EQ(texture->GetWidth(), 4);
}

TEST_F(TextureTest, LookupsAnswerNullForForeignAndNullTextures) {
  // Lives on the stack, so it is passed by address only and never put into a texture_ptr, which
  // would try to free it.
  ForeignTexture foreign;
  EXPECT_EQ(kernel_impl::CDx9Resources::DeviceTexture(&foreign), nullptr);
  EXPECT_EQ(kernel_impl::CDx9Resources::DeviceTexture(nullptr), nullptr);
  const texture_ptr texture = resources.CreateTexture(4, 4);
  EXPECT_NE(kernel_impl::CDx9Resources::DeviceTexture(texture.get()), nullptr);
}

}  // namespace
}  // namespace zant::test
