// The image, video and emitter controls: their disabled look, start frame, clicks, the
// video's sound clock and refused file names, and the emitter's loop and start.
#include <filesystem>

#include "ButtonFixture.h"
#include "TestVideo.h"
#include "gui/controls/CGuiEmitter.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiVideo.h"
#include "kernel/ITexture.h"
#include "objects/AnimationFlags.h"
#include "objects/CSprite.h"
#include "support/TempFolder.h"

namespace zant::test {
namespace {

// A channel a test steers: it plays while `playing`, and answers the scripted
// positions in turn (the last one again when they run out).
class ScriptedChannel final : public IChannel {
public:
  // The references are only counted and nothing is deleted, because the channel lives on the
  // test's stack. A count of 0 shows that every holder has let go.
  int AddRef() override { return ++count; }
  int Release() override { return --count; }
  void SetVolume(int) override {}
  void SetPan(int) override {}
  void SetSpeed(float) override {}
  int GetVolume() override { return 0; }
  int GetPan() override { return 0; }
  float GetSpeed() override { return 1.0f; }
  // Each call uses up one scripted position, so the number of calls matters: a second question in
  // the same update would shift all later answers.
  float GetPosition() override {
    const float position = positions.empty() ? last : positions.front();
    if (!positions.empty()) positions.erase(positions.begin());
    last = position;
    return position;
  }
  void SetPosition(float) override {}
  void Pause() override {}
  void Resume() override {}
  void Stop() override { ++stops; }
  bool IsActive() override { return playing; }
  bool IsPlaying() override { return playing; }
  void Slide(float, int, int, float) override {}
  bool IsSliding() override { return false; }

  int count = 0;
  bool playing = true;
  std::vector<float> positions;
  float last = 0.0f;
  int stops = 0;
};

// The constructor makes the temporary folder the working folder of the whole process, so a bare
// "clip.ogv" in a layout resolves there. The tests therefore depend on the destructor to put the
// old folder back.
class ImageVideoEmitterTest : public ButtonTest {
protected:
  // Layouts name videos relative to the data folder, the working folder.
  ImageVideoEmitterTest() : _old_folder(std::filesystem::current_path()) {
    std::filesystem::current_path(clips.Path());
    // Sixteen by four pixels hold the sprite's four 4x4 frames in one row.
    AddPng("strip.png", 16, 4, kFixtureGreen);
    LoadGraphics(R"(<Texture alias="strip" file="strip.png">)"
                 R"(<Sprite alias="four" rect="0 0 4 4" frames="4" frames_in_row="4" ticks_per_frame="6"/>)"
                 R"(</Texture>)");
  }
  // A clip of `frames` pictures at 25 per second, in a folder the OS services read.
  std::string Clip(int frames) {
    tools::TestVideoDesc desc;
    desc.width = 32;
    desc.height = 16;
    desc.frames.assign(static_cast<size_t>(frames), tools::TestVideoFrame{});
    std::string why;
    const std::vector<uint8_t> bytes = tools::MakeTestVideo(desc, &why);
    // EXPECT and not ASSERT, since a fatal assertion needs a function returning void and this one
    // returns the name.
    EXPECT_FALSE(bytes.empty()) << why;
    WriteBytes(clips / "clip.ogv", bytes);
    return "clip.ogv";
  }
  // Runs before the members are destroyed, so the process has left the temporary folder by the
  // time TempFolder is destroyed.
  ~ImageVideoEmitterTest() override { std::filesystem::current_path(_old_folder); }
  int SoundsAsked() {
    return static_cast<int>(std::count(receivers.media.sounds.begin(), receivers.media.sounds.end(), "full tune"));
  }

  TempFolder clips;

private:
  std::filesystem::path _old_folder;
};

TEST_F(ImageVideoEmitterTest, ADisabledImageIsGreyAndPausedUntilEnabled) {
  auto image = Make<CGuiImage>(
      R"(<Control type="IMAGE" id="I" sprite="four" mode="LOOP AUTOSTART" enabled="false" left="10" top="10"/>)");
  ASSERT_NE(nullptr, image);
  ASSERT_NE(nullptr, image->GetSprite());
  // The reference is kept across SetSprite further down, so the test also relies on the control
  // keeping the same sprite object and changing what it shows.
  CSprite& sprite = *image->GetSprite();
  ASSERT_TRUE(sprite.GetTexture());
  EXPECT_TRUE(sprite.GetTexture()->IsGray());
  EXPECT_FALSE(sprite.IsAnimationPlaying());
  const int frame = sprite.GetAnimationFrame();
  // A whole second is long enough to move a running animation of this speed, so an unchanged frame
  // means it is paused.
  image->Update(1.0f);
  EXPECT_EQ(frame, sprite.GetAnimationFrame());

  image->Enable();
  EXPECT_FALSE(sprite.GetTexture()->IsGray());
  EXPECT_TRUE(sprite.IsAnimationPlaying());

  image->Disable();
  // A picture given while the control is disabled must come out grey too. Enabling then brings
  // back the very texture the cache holds, not a coloured copy.
  image->SetSprite(sprites.GetSprite("blue"));
  EXPECT_TRUE(sprite.GetTexture()->IsGray());
  image->Enable();
  EXPECT_EQ(textures.GetTexture("blue", 0), sprite.GetTexture());
}

TEST_F(ImageVideoEmitterTest, FixedStartBeginsAtTheStartFrame) {
  // The start frame has to hold both for a still picture and for one that plays at once.
  const char* const modes[] = {"FIXEDSTART", "FIXEDSTART LOOP AUTOSTART"};
  for (const char* mode : modes) {
    SCOPED_TRACE(mode);
    auto image = Make<CGuiImage>(std::string(R"(<Control type="IMAGE" id="I" sprite="four" start_frame="3" mode=")") +
                                 mode + R"("/>)");
    ASSERT_NE(nullptr, image->GetSprite());
    EXPECT_EQ(3, image->GetSprite()->GetAnimationFrame());
  }
  // Without FIXEDSTART the start_frame attribute has no effect and the animation begins at 0.
  auto image = Make<CGuiImage>(R"(<Control type="IMAGE" id="I" sprite="four" start_frame="3" mode="LOOP"/>)");
  EXPECT_EQ(0, image->GetSprite()->GetAnimationFrame());
}

TEST_F(ImageVideoEmitterTest, AReleaseInsideClicksAndOneOutsideDoesNot) {
  auto image = Make<CGuiImage>(R"(<Control type="IMAGE" id="I" sprite="blue" left="100" top="100"/>)");
  Frame(108, 108);
  Press(0);
  Frame(108, 108);
  Release(0);
  Frame(108, 108);
  Press(0);
  Frame(108, 108);
  Release(0);
  // The pointer leaves and the button comes up in the same frame. The control hears leave before
  // release, and no click follows.
  Frame(300, 300);
  // Button 1 is already down when the pointer comes back, so enter and button_down1 arrive in one
  // frame, in that order. This button has its own events and adds no press or click.
  Press(1);
  Frame(108, 108);
  Release(1);
  Frame(108, 108);
  EXPECT_EQ((std::vector<std::string>{"enter:I", "press:I", "release:I", "click:I", "press:I", "leave:I", "release:I",
                                      "enter:I", "button_down1:I", "button_up1:I", "button_click1:I"}),
            receiver.heard);
}

TEST_F(ImageVideoEmitterTest, WithoutItsObjectAControlDrawsNothingAndIsNeverHit) {
  const char* const controls[] = {
      R"(<Control type="IMAGE" id="X" sprite="nowhere" left="100" top="100" width="20" height="20"/>)",
      R"(<Control type="IMAGE" id="X" left="100" top="100" width="20" height="20"/>)",
      R"(<Control type="VIDEO" id="X" video="missing.ogv" left="100" top="100" width="20" height="20"/>)",
      R"(<Control type="EMITTER" id="X" emitter="nowhere" left="100" top="100"/>)",
  };
  for (const char* control : controls) {
    SCOPED_TRACE(control);
    dialog = MakeDialog(control);
    // The control is still created when its object cannot be found, so the layout keeps its child
    // and only drawing and hits are lost.
    ASSERT_EQ(1u, dialog->GetChildCount());
    AWidget& widget = *dialog->GetChild(0);
    // The point is the middle of the 20x20 area the first three elements ask for, so a miss is not
    // a matter of position.
    EXPECT_FALSE(widget.ContainsPoint(110.0f, 110.0f));
  }
}

TEST_F(ImageVideoEmitterTest, ParentFoldersAndAbsoluteVideoNamesAreRefused) {
  dialog =
      MakeDialog(R"(<Control type="IMAGE" id="I" video="../x.ogv"/><Control type="VIDEO" id="V" video="../x.ogv"/>)"
                 R"(<Control type="VIDEO" id="W" video="/etc/x.ogv"/>)");
  EXPECT_EQ((std::vector<std::string>{"Gui image I: video file name refused: ../x.ogv.",
                                      "Gui video V: video file name refused: ../x.ogv.",
                                      "Gui video W: video file name refused: /etc/x.ogv."}),
            Warnings());
  EXPECT_EQ(nullptr, dialog->FindWidget<CGuiImage>("I")->GetSprite());
  EXPECT_EQ(nullptr, dialog->FindWidget<CGuiVideo>("V")->GetSprite());
  // The id exists but belongs to a video, and a lookup with the wrong type gives null.
  EXPECT_EQ(nullptr, dialog->FindWidget<CGuiImage>("V"));
}

TEST_F(ImageVideoEmitterTest, AVideoWithAudioPlaysForwardOnly) {
  const std::string clip = Clip(3);
  auto with_audio = Make<CGuiVideo>(
      R"(<Control type="VIDEO" id="V" audio="tune" mode="PINGPONG BACKWARD LOOP" video=")" + clip + R"("/>)");
  ASSERT_NE(nullptr, with_audio->GetSprite());
  // Both PINGPONG and BACKWARD are dropped and LOOP survives, since a sound gives no clock that
  // runs backwards. The clip without audio below keeps its PINGPONG.
  EXPECT_EQ(animation::LOOP, with_audio->GetSprite()->GetAnimationMode());
  auto without = Make<CGuiVideo>(R"(<Control type="VIDEO" id="V" mode="PINGPONG LOOP" video=")" + clip + R"("/>)");
  EXPECT_EQ(animation::PINGPONG | animation::LOOP, without->GetSprite()->GetAnimationMode());
}

TEST_F(ImageVideoEmitterTest, AVideoWhoseSoundDoesNotPlayRunsOnTheFrameTime) {
  const std::string clip = Clip(3);
  ScriptedChannel inert;
  inert.playing = false;
  const struct {
    const char* name;
    IChannel* channel;
  } cases[] = {{"no sample: no channel", nullptr}, {"no sound device: an inert channel", &inert}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    receivers.media.sounds.clear();
    receivers.media.channel = channel_ptr(c.channel);
    auto video =
        Make<CGuiVideo>(R"(<Control type="VIDEO" id="V" audio="tune" mode="LOOP AUTOSTART" video=")" + clip + R"("/>)");
    ASSERT_NE(nullptr, video->GetSprite());
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
      // At 25 pictures a second each lasts 0.04 s, so a step of 0.041 s moves on exactly one:
      // 0.041 shows 1, 0.082 shows 2, and 0.123 wraps to 0.
      video->Update(0.041f);
      frames.push_back(video->GetSprite()->GetAnimationFrame());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 0, 1, 2, 0}), frames);
    // Once per pass through the first frame.
    EXPECT_EQ(2, SoundsAsked());
    EXPECT_FALSE(video->GetChannel());
    // The recorder outlives the local channel, so its reference must be dropped before the test
    // ends.
    receivers.media.channel.reset();
  }
}

TEST_F(ImageVideoEmitterTest, APlayingSoundDrivesThePictureAndAnEndedOneIsDropped) {
  const std::string clip = Clip(3);
  ScriptedChannel sound;
  // Held still (the output paused), then on, then ended between the two questions.
  sound.positions = {0.0f, 0.0f, 0.0f, 0.0f, 0.045f, -1.0f};
  receivers.media.channel = channel_ptr(&sound);
  auto video =
      Make<CGuiVideo>(R"(<Control type="VIDEO" id="V" audio="tune" mode="AUTOSTART" video=")" + clip + R"("/>)");
  ASSERT_NE(nullptr, video->GetSprite());
  std::vector<int> frames;
  for (int i = 0; i < 6; ++i) {
    video->Update(0.041f);
    frames.push_back(video->GetSprite()->GetAnimationFrame());
  }
  // Drops the recorder's own reference, so the count checked below can reach 0 only if the video
  // has released its reference as well.
  receivers.media.channel.reset();
  // Four updates at position 0 hold the picture whatever dt says; 0.045 s of sound move
  // it one frame; the ended channel is dropped and that update runs on dt.
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 1, 2}), frames);
  EXPECT_EQ(1, SoundsAsked());
  EXPECT_FALSE(video->GetChannel());
  EXPECT_EQ(0, sound.count);
  // The clip stands on its last frame without LOOP, and Play takes it back to the first.
  video->Play();
  EXPECT_EQ(0, video->GetSprite()->GetAnimationFrame());
}

TEST_F(ImageVideoEmitterTest, EmitterScaleLoopAndStart) {
  // Only names listed here exist for the fake particles.
  particles.known = {"sparks"};
  {
    SCOPED_TRACE("LOOP on an emitter that cannot loop, without AUTOSTART");
    auto emitter = Make<CGuiEmitter>(
        R"(<Control type="EMITTER" id="E" emitter="sparks" left="50" top="60" scale="2 3" mode="LOOP"/>)");
    ASSERT_NE(nullptr, emitter->GetEmitter());
    EXPECT_EQ((std::vector<std::string>{"emitter \"sparks\". loops skipped. you can loop only MP emitter. "}),
              Warnings());
    EXPECT_FALSE(particles.last->IsLooped());
    // A mode that is given but lacks AUTOSTART leaves the emitter idle until Start is called. The
    // next block shows that an empty mode does not.
    EXPECT_FALSE(emitter->IsEmitting());
    EXPECT_FLOAT_EQ(2.0f, emitter->GetEmitter()->GetScaleX());
    EXPECT_FLOAT_EQ(3.0f, emitter->GetEmitter()->GetScaleY());
    emitter->Start(true);
    EXPECT_TRUE(emitter->IsEmitting());
    // An emitter takes no hits, not even at its own position in the middle of its bounds.
    EXPECT_FALSE(emitter->ContainsPoint(50.0f, 60.0f));
    EXPECT_TRUE(emitter->GetBounds() == core::rect(40.0f, 50.0f, 60.0f, 70.0f));
  }
  {
    SCOPED_TRACE("an empty mode runs as created, with its own scale");
    // Clears the warning logged by the block above, so the empty check below covers this emitter
    // alone.
    log->Clear();
    auto emitter = Make<CGuiEmitter>(R"(<Control type="EMITTER" id="E" emitter="sparks"/>)");
    EXPECT_TRUE(emitter->IsEmitting());
    // With no scale attribute the control leaves the emitter's value alone, here the 0 the fake
    // reports.
    EXPECT_FLOAT_EQ(0.0f, emitter->GetEmitter()->GetScaleX());
    EXPECT_TRUE(Warnings().empty());
  }
  {
    SCOPED_TRACE("AUTOSTART keeps it emitting");
    auto emitter = Make<CGuiEmitter>(R"(<Control type="EMITTER" id="E" emitter="sparks" mode="AUTOSTART"/>)");
    EXPECT_TRUE(emitter->IsEmitting());
  }
}

}  // namespace
}  // namespace zant::test
