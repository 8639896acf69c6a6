/*
 * Checks how an Irrlicht image becomes an engine texture: the growth to power-of-two sides, the
 * stretched pixels, renaming, locking, reference counts, and the refusals that leave nothing to
 * lock. Some tests go through the driver's addTexture; others construct CZantTexture directly, so
 * that a texture whose creation failed can still be questioned. The fixture's graphics records its
 * calls and keeps the textures it made, so graphics.textures.back() is the engine side of the
 * texture just created.
 */
#include "BridgeFixture.h"
#include "kernel/graphics3d/impl/CZantTexture.h"

namespace zant::test {
namespace {

using ZantTextureTest = BridgeFixture;

// An image whose every pixel names its place: ARGB (255, x, y, 7).
irr::video::IImage* CoordinateImage(irr::video::IVideoDriver& driver, irr::u32 width, irr::u32 height) {
  // The caller owns the returned image and must drop it. A colour channel holds 8 bits, so places
  // stay distinct only up to 256 pixels a side.
  irr::video::IImage* image = driver.createImage(irr::video::ECF_A8R8G8B8, {width, height});
  for (irr::u32 y = 0; y < height; ++y)
    for (irr::u32 x = 0; x < width; ++x) image->setPixel(x, y, irr::video::SColor(255, x, y, 7));
  return image;
}

TEST_F(ZantTextureTest, GrowsToPowersOfTwoAndStretchesTheImage) {
  irr::video::IImage* image = CoordinateImage(driver(), 100, 60);
  irr::video::ITexture* texture = driver().addTexture("stretched", image);
  ASSERT_NE(texture, nullptr);
  // Each side grows on its own to the next power of two, 100 to 128 and 60 to 64, while the
  // original size keeps what the image had.
  EXPECT_EQ(texture->getSize(), irr::core::dimension2d<irr::u32>(128, 64));
  EXPECT_EQ(texture->getOriginalSize(), irr::core::dimension2d<irr::u32>(100, 60));
  // 128 pixels of 4 bytes each make a row of 512 bytes, which is why the pixels below are indexed
  // by y * 128 + x.
  EXPECT_EQ(texture->getPitch(), 512u);
  EXPECT_EQ(texture->getDriverType(), static_cast<irr::video::E_DRIVER_TYPE>(7));
  EXPECT_EQ(texture->getColorFormat(), irr::video::ECF_A8R8G8B8);
  EXPECT_TRUE(texture->hasMipMaps());
  EXPECT_EQ(graphics.CallsStartingWith("CreateTexture"), (std::vector<std::string>{"CreateTexture(128, 64)"}));

  // A nearest-scaled reference of the same image, made by the library itself.
  irr::video::IImage* reference = driver().createImage(irr::video::ECF_A8R8G8B8, {128, 64});
  image->copyToScaling(reference);
  const auto& pixels = graphics.textures.back()->Pixels();
  for (auto [x, y] : {std::pair<irr::u32, irr::u32>{0, 0}, {127, 0}, {0, 63}, {127, 63}, {64, 32}})
    EXPECT_EQ(pixels[y * 128 + x], reference->getPixel(x, y).color) << x << "," << y;
  // A check that does not lean on the reference: 127 * 100 / 128 truncates to 99 and 63 * 60 / 64
  // to 59, so the last texel shows the image's last pixel.
  EXPECT_EQ(pixels[63 * 128 + 127], irr::video::SColor(255, 99, 59, 7).color);
  reference->drop();
  image->drop();
}

TEST_F(ZantTextureTest, ARenamedTextureIsFoundByItsNewName) {
  irr::video::IImage* image = CoordinateImage(driver(), 2, 2);
  irr::video::ITexture* texture = driver().addTexture("old", image);
  image->drop();
  driver().renameTexture(texture, "new");
  EXPECT_EQ(driver().findTexture("new"), texture);
  EXPECT_EQ(driver().findTexture("old"), nullptr);
}

TEST_F(ZantTextureTest, OnePixelStaysOnePixel) {
  irr::video::IImage* image = CoordinateImage(driver(), 1, 1);
  irr::video::ITexture* texture = driver().addTexture("dot", image);
  image->drop();
  // One is already a power of two, so neither side grows.
  EXPECT_EQ(texture->getSize(), irr::core::dimension2d<irr::u32>(1, 1));
}

TEST_F(ZantTextureTest, WithoutAnImageNothingIsMade) {
  irr::video::CZantTexture texture(nullptr, "empty", &driver(), &graphics);
  EXPECT_TRUE(graphics.CallsStartingWith("CreateTexture").empty());
  EXPECT_EQ(texture.lock(), nullptr);
  EXPECT_FALSE(texture.GetEngineTexture());
}

TEST_F(ZantTextureTest, AnOversizedImageIsRefusedWithAWarning) {
  // The pixels are left unset because the refusal depends on the size alone; a width of 4096 is
  // too much even at a height of 1.
  irr::video::IImage* image = driver().createImage(irr::video::ECF_A8R8G8B8, {4096, 1});
  irr::video::CZantTexture texture(image, "huge", &driver(), &graphics);
  image->drop();
  EXPECT_TRUE(Logged("Warning", "Could not create texture huge."));
  EXPECT_EQ(texture.lock(), nullptr);
}

TEST_F(ZantTextureTest, AnEngineTextureThatCannotBeMadeIsWarnedOf) {
  graphics.fail_textures = true;
  irr::video::IImage* image = CoordinateImage(driver(), 2, 2);
  irr::video::CZantTexture texture(image, "failed", &driver(), &graphics);
  image->drop();
  EXPECT_TRUE(Logged("Warning", "Could not create texture failed."));
  EXPECT_EQ(texture.lock(), nullptr);
}

TEST_F(ZantTextureTest, LocksLevelZeroOnly) {
  irr::video::IImage* image = CoordinateImage(driver(), 2, 2);
  irr::video::CZantTexture texture(image, "locked", &driver(), &graphics);
  image->drop();
  const auto& engine = graphics.textures.back();
  EXPECT_EQ(texture.lock(irr::video::ETLM_READ_ONLY), engine->Pixels().data());
  EXPECT_TRUE(engine->LastLockReadOnly());
  texture.unlock();
  EXPECT_NE(texture.lock(irr::video::ETLM_READ_WRITE), nullptr);
  EXPECT_FALSE(engine->LastLockReadOnly());
  texture.unlock();
  // Any level above zero gives null, whatever the lock mode.
  EXPECT_EQ(texture.lock(irr::video::ETLM_READ_ONLY, 1), nullptr);
}

TEST_F(ZantTextureTest, TheEngineTextureIsHandedOutWithAReference) {
  irr::video::IImage* image = CoordinateImage(driver(), 2, 2);
  // Made with new because the drop() below must delete it, which a texture on the stack would not
  // survive.
  auto* texture = new irr::video::CZantTexture(image, "shared", &driver(), &graphics);
  image->drop();
  const int before = graphics.textures.back()->References();
  {
    texture_ptr engine = texture->GetEngineTexture();
    EXPECT_EQ(graphics.textures.back()->References(), before + 1);
  }
  texture->drop();
  // The destroyed texture gives back exactly the one reference it held; the fixture's own list
  // still keeps the engine texture alive to be counted.
  EXPECT_EQ(graphics.textures.back()->References(), before - 1);
}

}  // namespace
}  // namespace zant::test
