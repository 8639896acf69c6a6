// The video animation on a sprite, over the recording graphics device and clips made at
// test time: what it gives the sprite and takes back, its clock, looping and stopping,
// copies, and every kind of bad file (one warning naming it; the sprite stays as it was).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "VideoClips.h"
#include "engine/objects/SpriteFixture.h"
#include "objects/AnimationFlags.h"
#include "objects/CSprite.h"
#include "objects/CSpriteVideoAnimation.h"
#include "support/RecordingLog.h"

namespace zant::test {
namespace {

using tools::TestVideoDesc;

constexpr uint32_t kOwnColour = 0xFF336699;

class VideoAnimation : public SpriteFixture, protected VideoClips {
protected:
  // A sprite with a texture, rect and flips of its own.
  std::unique_ptr<CSprite> OwnSprite() {
    auto sprite = std::make_unique<CSprite>(own, core::rect(2, 3, 10, 12), 40, 50, 0, 0, 0);
    sprite->SetFlip(CSprite::FLIP_H);
    return sprite;
  }

  // The texel (x, y) of a texture, read from its CPU copy.
  static uint32_t Texel(const texture_ptr& texture, int x, int y) {
    const auto* pixels = static_cast<const uint32_t*>(texture->Lock(true));
    const uint32_t texel = pixels ? pixels[static_cast<size_t>(y) * texture->GetWidth() + x] : 0;
    texture->Unlock();
    return texel;
  }

  // Warnings that name the file.
  int WarningsNaming(const std::string& path) {
    const auto lines = log.log().Lines("Warning");
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(path) != std::string::npos; }));
  }

  void ExpectOwnLook(CSprite& sprite) {
    EXPECT_EQ(own.get(), sprite.GetTexture().get());
    EXPECT_EQ(core::rect(2, 3, 10, 12), sprite.GetSourceRect());
    EXPECT_EQ(CSprite::FLIP_H, sprite.GetFlip());
  }

  ScopedRecordingLog log;
  texture_ptr own = MakeTexture(16, 16, [](int, int) { return kOwnColour; });
};

TEST_F(VideoAnimation, GivesTheSpriteItsPictureTextureRectAndFlips) {
  TestVideoDesc desc = ClipOf(100, 60, {{kRed, kBlue}, {kGreen, kWhite}});
  auto* video = new CSpriteVideoAnimation(Make("clip.ogv", desc), 0);
  CSprite sprite(own, video, 10, 20, 0, 0, 0);

  const texture_ptr texture = video->GetVideoTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture.get(), sprite.GetTexture().get());
  EXPECT_EQ(128, texture->GetWidth());
  EXPECT_EQ(64, texture->GetHeight());
  EXPECT_EQ(core::rect(0, 0, 100, 60), sprite.GetSourceRect());
  EXPECT_EQ(CSprite::FLIP_V, sprite.GetFlip());
  EXPECT_FLOAT_EQ(100.0f, sprite.GetBaseWidth());
  EXPECT_FLOAT_EQ(60.0f, sprite.GetBaseHeight());
  EXPECT_FLOAT_EQ(1.0f / 25.0f, video->GetFrameTime());
  EXPECT_EQ(0, video->GetFrame());
  EXPECT_EQ(-1, video->GetFrameCount());
  EXPECT_FALSE(video->IsPlaying());

  // The picture lies upside down in the texture and the vertical flip turns it back: the
  // top vertices sample the texture row that holds the clip's top.
  EXPECT_LE(ColourDistance(kBlue, Texel(texture, 50, 5)), 16);
  EXPECT_LE(ColourDistance(kRed, Texel(texture, 50, 54)), 16);
  const SpriteQuad& quad = sprite.GetQuad();
  EXPECT_FLOAT_EQ(60.0f / 64.0f, quad.vertices[0].v);
  EXPECT_FLOAT_EQ(0.0f, quad.vertices[3].v);
  EXPECT_FLOAT_EQ(0.0f, quad.vertices[0].u);
  EXPECT_FLOAT_EQ(100.0f / 128.0f, quad.vertices[1].u);

  sprite.PlayAnimation();
  sprite.Update(0.04f);
  EXPECT_EQ(1, video->GetFrame());
  EXPECT_LE(ColourDistance(kGreen, Texel(texture, 50, 54)), 16);
  EXPECT_TRUE(video->IsPlaying());
  EXPECT_EQ(0, WarningsNaming("clip.ogv"));
}

TEST_F(VideoAnimation, LoopReopensAtTheEndAndWithoutLoopItStopsAndCloses) {
  const std::string path = Make("two.ogv", ClipOf(32, 16, {{kRed, kRed}, {kGreen, kGreen}}));
  struct Case {
    int flags;
    bool playing_after;
  };
  for (const Case& c : {Case{animation::AUTOSTART | animation::LOOP, true}, Case{animation::AUTOSTART, false}}) {
    SCOPED_TRACE(c.flags);
    auto* video = new CSpriteVideoAnimation(path, c.flags);
    CSprite sprite(own, video, 0, 0, 0, 0, 0);
    ASSERT_TRUE(video->IsPlaying());
    const texture_ptr texture = video->GetVideoTexture();
    EXPECT_LE(ColourDistance(kRed, Texel(texture, 8, 8)), 16);
    sprite.Update(0.04f);
    EXPECT_LE(ColourDistance(kGreen, Texel(texture, 8, 8)), 16);
    sprite.Update(0.04f);
    EXPECT_EQ(c.playing_after, video->IsPlaying());
    EXPECT_EQ(c.playing_after, video->IsOpen());
    // Looping shows the first picture again; stopping leaves the last one on the sprite.
    EXPECT_LE(ColourDistance(c.playing_after ? kRed : kGreen, Texel(texture, 8, 8)), 16);
    EXPECT_EQ(c.playing_after ? 0 : 1, video->GetFrame());
    EXPECT_EQ(texture.get(), sprite.GetTexture().get());
  }
  EXPECT_EQ(0, WarningsNaming(path));
}

TEST_F(VideoAnimation, ACopyKeepsTheTextureAndTheSpriteGetsItsOwnBack) {
  const std::string path = Make("clip.ogv", ClipOf(20, 10, {{kYellow, kBlack}}));
  auto sprite = OwnSprite();
  sprite->SetAnimation(new CSpriteVideoAnimation(path, animation::AUTOSTART));
  const texture_ptr video_texture = sprite->GetTexture();
  ASSERT_NE(own.get(), video_texture.get());

  CSprite copy(*sprite);
  EXPECT_FALSE(copy.HasAnimation());
  EXPECT_EQ(video_texture.get(), copy.GetTexture().get());
  EXPECT_EQ(core::rect(0, 0, 20, 10), copy.GetSourceRect());
  EXPECT_EQ(CSprite::FLIP_V, copy.GetFlip());

  sprite->SetAnimation(nullptr);
  ExpectOwnLook(*sprite);
  // The copy's texture outlives the animation that made it.
  EXPECT_LE(ColourDistance(kYellow, Texel(copy.GetTexture(), 10, 8)), 16);

  // Destroying a sprite that shows a video hands it its own texture while it goes.
  auto doomed = OwnSprite();
  doomed->SetAnimation(new CSpriteVideoAnimation(path, animation::AUTOSTART | animation::LOOP));
  doomed.reset();
}

TEST_F(VideoAnimation, OddPictureSizesStayInsideThePicture) {
  const std::string path = Make("odd.ogv", ClipOf(33, 17, {{kRed, kBlue}, {kWhite, kGreen}, {kYellow, kRed}}));
  auto* video = new CSpriteVideoAnimation(path, animation::AUTOSTART);
  CSprite sprite(own, video, 0, 0, 0, 0, 0);
  const texture_ptr texture = video->GetVideoTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(64, texture->GetWidth());
  EXPECT_EQ(32, texture->GetHeight());
  while (video->IsPlaying()) sprite.Update(0.04f);
  EXPECT_EQ(2, video->GetFrame());
  // The texture starts cleared; the column and row beside the picture are still clear.
  for (int y = 0; y < 32; ++y) EXPECT_EQ(0u, Texel(texture, 33, y) >> 24) << y;
  for (int x = 0; x < 64; ++x) EXPECT_EQ(0u, Texel(texture, x, 17) >> 24) << x;
  EXPECT_EQ(0xFFu, Texel(texture, 32, 16) >> 24);
}

TEST_F(VideoAnimation, AHugeFrameRateStillLetsUpdateReturn) {
  TestVideoDesc desc = ClipOf(16, 16, {{kRed, kRed}, {kBlue, kBlue}});
  desc.edit_identification = [](std::vector<uint8_t>& h) { tools::SetHeaderFrameRate(h, 4000000000u, 1); };
  auto* video = new CSpriteVideoAnimation(Make("fast.ogv", desc), animation::AUTOSTART | animation::LOOP);
  CSprite sprite(own, video, 0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(CSpriteVideoAnimation::kMinFrameTime, video->GetFrameTime());
  sprite.Update(0.05f);
  EXPECT_TRUE(video->IsPlaying());
}

TEST_F(VideoAnimation, ANameLeftEmptyCannotPlayAndSaysNothing) {
  auto sprite = OwnSprite();
  auto* video = new CSpriteVideoAnimation("", animation::AUTOSTART);
  sprite->SetAnimation(video);
  EXPECT_FALSE(video->CanPlay());
  EXPECT_FALSE(video->IsPlaying());
  ExpectOwnLook(*sprite);
  EXPECT_TRUE(log.log().Lines("Warning").empty());
}

// Bad files: the animation stops without a picture, the sprite keeps its own look, and
// the log holds one warning that names the file.
TEST_F(VideoAnimation, BadFilesLeaveTheSpriteAsItWasWithOneWarning) {
  const auto with = [](auto edit) {
    TestVideoDesc desc = ClipOf(32, 16, {{kRed, kBlue}, {kGreen, kWhite}});
    edit(desc);
    return tools::MakeTestVideo(desc);
  };
  const std::string words = "Not a video, only words.";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not Ogg", std::vector<uint8_t>(words.begin(), words.end())},
      {"Ogg without Theora", with([](TestVideoDesc& s) {
         s.theora = false;
         s.dummy_stream_first = true;
       })},
      {"headers only", with([](TestVideoDesc& s) { s.frames.clear(); })},
      {"frame rate 0", with([](TestVideoDesc& s) {
         s.edit_identification = [](std::vector<uint8_t>& h) { tools::SetHeaderFrameRate(h, 0, 1); };
       })},
      {"4:2:2", with([](TestVideoDesc& s) { s.pixel_format = 2; })},
      {"4:4:4", with([](TestVideoDesc& s) { s.pixel_format = 3; })},
      {"a picture beyond the device's textures", with([](TestVideoDesc& s) {
         s.edit_identification = [](std::vector<uint8_t>& h) { tools::SetHeaderPictureSize(h, 1048560, 1048560); };
       })},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("bad" + std::to_string(index++) + ".ogv", c.bytes);
    for (int flags : {0, animation::AUTOSTART | animation::LOOP}) {
      log.log().Clear();
      auto sprite = OwnSprite();
      auto* video = new CSpriteVideoAnimation(path, flags);
      sprite->SetAnimation(video);
      sprite->PlayAnimation();
      sprite->Update(0.5f);
      EXPECT_FALSE(video->IsPlaying());
      EXPECT_FALSE(video->IsOpen());
      ExpectOwnLook(*sprite);
      EXPECT_EQ(1, WarningsNaming(path));
      sprite->SetAnimation(nullptr);
      ExpectOwnLook(*sprite);
    }
  }
  log.log().Clear();
  auto sprite = OwnSprite();
  sprite->SetAnimation(new CSpriteVideoAnimation(PathOf("missing.ogv"), animation::AUTOSTART));
  ExpectOwnLook(*sprite);
  EXPECT_EQ(1, WarningsNaming(PathOf("missing.ogv")));
}

// Plays a damaged clip for a while, then lets the sprite go: whatever the damage, no read
// outside a buffer (the sanitizers watch), at most one warning, and the sprite's own look
// back at the end.
class DamagedVideo : public VideoAnimation {
protected:
  void Play(const std::string& path, int flags) {
    log.log().Clear();
    auto sprite = OwnSprite();
    sprite->SetAnimation(new CSpriteVideoAnimation(path, flags));
    sprite->PlayAnimation();
    for (int i = 0; i < 12; ++i) sprite->Update(0.04f);
    ASSERT_LE(WarningsNaming(path), 1);
    sprite->SetAnimation(nullptr);
    ExpectOwnLook(*sprite);
  }

  std::vector<uint8_t> Whole() {
    TestVideoDesc desc = ClipOf(33, 17, {{kRed, kBlue}, {kGreen, kWhite}, {kBlack, kYellow}, {kWhite, kRed}});
    desc.dummy_stream_first = true;
    return tools::MakeTestVideo(desc);
  }
};

TEST_F(DamagedVideo, TruncatedAnywhere) {
  const std::vector<uint8_t> whole = Whole();
  ASSERT_FALSE(whole.empty());
  for (size_t length = 0; length < whole.size(); length += length < 200 ? 3 : 29) {
    SCOPED_TRACE(length);
    Play(Write("cut.ogv", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))),
         animation::LOOP);
  }
}

TEST_F(DamagedVideo, FlippedBytes) {
  const std::vector<uint8_t> whole = Whole();
  ASSERT_FALSE(whole.empty());
  std::mt19937 random(916);
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> bytes = whole;
    const int flips = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
    if (round % 3 != 0) tools::FixPageChecksums(bytes);
    Play(Write("flipped.ogv", bytes), round % 2 == 0 ? animation::LOOP : 0);
  }
}

}  // namespace
}  // namespace zant::test
