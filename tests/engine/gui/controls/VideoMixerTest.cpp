// A video with a sound on the real audio kernel over the mixer, driven block by block:
// the picture advances by what the mixer has played, not by the frame time, and holds
// still with its sound while the whole output is paused.
#include <filesystem>
#include <memory>

#include "AudioTestData.h"
#include "ControlFixture.h"
#include "TestVideo.h"
#include "gui/controls/CGuiVideo.h"
#include "kernel/DrivenAudio.h"
#include "kernel/IAudio.h"
#include "kernel/KernelPartDescs.h"
#include "kernel/audio/impl/CBassAudio24.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/caches/impl/CSoundCache.h"
#include "resources/resources.h"
#include "support/TempFolder.h"
#include "systems/media/impl/CMediaSystem.h"

namespace zant::test {
namespace {

constexpr int kVideoMixRate = 44100;
constexpr uint32_t kVideoMixBlock = kVideoMixRate / 100;  // 10 ms

class VideoMixerTest : public ControlTest {
protected:
  VideoMixerTest() : _old_folder(std::filesystem::current_path()) {
    std::filesystem::current_path(_clips.Path());
    tools::TestVideoDesc desc;
    desc.width = 32;
    desc.height = 16;
    desc.frames.assign(50, tools::TestVideoFrame{});  // 2 s at 25 per second
    const std::vector<uint8_t> clip = tools::MakeTestVideo(desc);
    WriteBytes(_clips / "clip.ogv", clip);

    const std::vector<uint8_t> wav = MakeWav(WavShape{kVideoMixRate, 1, 16, 3.0, 440.0});
    files->files["sounds/tune.wav"] = std::string(wav.begin(), wav.end());
    files->files["samples.xml"] = R"(<ResourceScript><Sample alias="tune" file="sounds/tune.wav"/></ResourceScript>)";

    kernel_impl::AudioPartDesc audio;
    audio.driven = true;  // the test mixes
    _audio = kernel_impl::CreateBassAudio(audio);
    kernel::audio.Set(_audio->GetAudio());
    _sounds = std::make_unique<resources_impl::CSoundCache>("samples.xml", false,
                                                            core::singleton_ptr<IXmlCache>(&xml, &alive));
    resources::sounds.Set(core::singleton_ptr<ISoundCache>(_sounds.get(), &alive));
    _media = engine_impl::CreateMediaSystem();
    engine::media.Set(_media->GetMedia());
  }

  ~VideoMixerTest() override {
    dialog.reset();
    engine::media.Reset();
    _media->Destroy();
    resources::sounds.Reset();
    _sounds.reset();
    kernel::audio.Reset();
    _audio->Destroy();
    std::filesystem::current_path(_old_folder);
  }

  // One update of the video with a frame time of dt, after the mixer played 10 ms.
  void Step(CGuiVideo& video, float dt) {
    std::vector<float> out(kVideoMixBlock * 2);
    kernel::MixDrivenAudio(kVideoMixBlock, out.data());
    video.Update(dt);
  }

private:
  TempFolder _clips;
  std::filesystem::path _old_folder;
  core::singleton_ptr<kernel_impl::IAudioManager> _audio;
  std::unique_ptr<resources_impl::CSoundCache> _sounds;
  core::singleton_ptr<engine_impl::IMediaProvider> _media;
};

TEST_F(VideoMixerTest, ThePictureFollowsWhatTheMixerPlayedAndHoldsWhileTheOutputPauses) {
  auto video = Make<CGuiVideo>(R"(<Control type="VIDEO" id="V" audio="tune" mode="AUTOSTART" video="clip.ogv"/>)");
  ASSERT_NE(nullptr, video);
  ASSERT_NE(nullptr, video->GetSprite());
  // Half a second of sound, whatever the frame time says: 12 frames of 0.04 s.
  for (int i = 0; i < 51; ++i) Step(*video, 1.0f);
  ASSERT_TRUE(video->GetChannel()) << ::testing::PrintToString(log->Lines("Warning")) << " frame "
                                   << video->GetSprite()->GetAnimationFrame();
  EXPECT_NEAR(12, video->GetSprite()->GetAnimationFrame(), 1);

  const int frame = video->GetSprite()->GetAnimationFrame();
  const float position = video->GetChannel()->GetPosition();
  kernel::audio->Pause();
  for (int i = 0; i < 30; ++i) Step(*video, 0.1f);
  ASSERT_TRUE(video->GetChannel());
  EXPECT_TRUE(video->GetChannel()->IsPlaying());
  EXPECT_EQ(frame, video->GetSprite()->GetAnimationFrame());
  EXPECT_FLOAT_EQ(position, video->GetChannel()->GetPosition());

  kernel::audio->Start();
  for (int i = 0; i < 20; ++i) Step(*video, 0.1f);
  EXPECT_GT(video->GetChannel()->GetPosition(), position);
  EXPECT_NEAR(frame + 5, video->GetSprite()->GetAnimationFrame(), 1);
}

}  // namespace
}  // namespace zant::test
