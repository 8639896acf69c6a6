/*
 * Checks single operations of the media system by the audio calls they cause and by the answers to
 * music queries. Each test gets a fresh rig, and Calls() hands over the recorded calls and empties
 * the record, so every comparison covers only what happened since the one before. A bare Calls()
 * throws away the setup's calls. Queued sounds and timed changes need rig.Update() to take effect,
 * with the clock moved by rig.At().
 */
#include <algorithm>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "resources/resources.h"

namespace zant::test {
namespace {

// A sample is loaded at its first play and kept, so these calls stand before the first "click"
// only; later plays in the same test show the play call alone.
const Strings kClickLoad = {"LoadSound(click.wav)", "click.wav SetMaxChannels(4)", "click.wav SetDefaults(100,0,1)"};

using CMediaSystemTest = MediaFixture;

// The forms differ in what reaches the audio: the longest becomes PlayChannel and hands back the
// channel, the others become Play. The alias alone passes -200, -201, -202 and reuse, the same
// call as the one that spells them out.
TEST_F(CMediaSystemTest, PlaySoundFormsPassTheirArgumentsAndOnlyTheLongestAnswersAChannel) {
  channel_ptr channel = Media().PlaySound("click", 50, true, -30, 1.5f, nullptr, false);
  ASSERT_TRUE(channel);
  EXPECT_EQ(With(kClickLoad, {"click.wav PlayChannel(50,loop,-30,1.5,new) -> ch1"}), Calls());
  // The system keeps no handle: the caller's release is the last.
  channel = nullptr;
  EXPECT_EQ(Strings{"ch1 released"}, Calls());

  Media().PlaySound("click", 40, 20, 0.5f, nullptr, false);
  Media().PlaySound("click", -200, -201, -202.0f, nullptr, true);
  Media().PlaySound("click");
  EXPECT_EQ((Strings{"click.wav Play(40,20,0.5,new)", "click.wav Play(-200,-201,-202,reuse)",
                     "click.wav Play(-200,-201,-202,reuse)"}),
            Calls());
}

TEST_F(CMediaSystemTest, AnUnknownSoundIsTriedAsAFileAndAnEmptyAliasPlaysNothing) {
  // The answered channel is a temporary that dies at the end of this statement, which is why "ch1
  // released" is among the expected calls.
  EXPECT_TRUE(Media().PlaySound("sfx/new.wav", -200, false, -201, -202.0f, nullptr, true));
  EXPECT_FALSE(Media().PlaySound("", -200, false, -201, -202.0f, nullptr, true));
  Media().PlaySound("");
  Media().QueueSound("");
  // Queued sounds are played by the update, so without it the empty alias in the queue would prove
  // nothing.
  rig.Update();
  EXPECT_EQ(
      (Strings{"LoadSound(sfx/new.wav)", "sfx/new.wav PlayChannel(-200,once,-201,-202,reuse) -> ch1", "ch1 released"}),
      Calls());
}

TEST_F(CMediaSystemTest, WithoutTheSoundCacheNothingPlays) {
  resources::sounds.Reset();
  EXPECT_FALSE(Media().PlaySound("click", -200, false, -201, -202.0f, nullptr, true));
  Media().PlaySound("click");
  Media().QueueSound("click");
  // Gives the queued "click" its chance to play; the empty record then covers the queue as well as
  // the direct calls.
  rig.Update();
  EXPECT_EQ(Strings{}, Calls());
}

TEST(CMediaSystemDuckingTest, TheCallersPlayParamsReplaceTheSamplesDucking) {
  struct Case {
    const char* sample;
    PlayParams params;
    int volume_after;  // of music "a" at 80, right after the sound
  };
  // The first number of the params is the volume to duck to. Music "a" plays at 80, so 50 and 10
  // pull it down, while 90 is above it and changes nothing.
  const std::vector<Case> cases = {
      {"click", {50, 1000, 0}, 50},  // a sample without ducking, ducked by the caller
      {"duck", {-200, 0, 0}, 80},    // a ducking sample, told not to
      {"duck", {90, 1000, 0}, 80},   // only louder musics go down
      {"blip", {10, 1000, 0}, 10},
  };
  for (const Case& c : cases) {
    // A new rig for each case, so that no hold from an earlier sound is still running.
    MediaRig one;
    one.Media().PlayMusic("a", 0, -200);
    one.Media().PlaySound(c.sample, -200, -201, -202.0f, &c.params, true);
    // No update has run since the sound, so the ducked volume has to be in place when PlaySound
    // returns.
    EXPECT_EQ(c.volume_after, one.Media().GetMusicVolume("a")) << c.sample;
  }
}

TEST_F(CMediaSystemTest, PlayMusicOnAPlayingMusicChangesItsVolumeOnTheSameChannel) {
  Media().PlayMusic("a", 0, -200);
  Calls();
  Media().PlayMusic("a", 0, 40);
  Media().PlayMusic("a", 0, 40);
  // The same volume set twice reaches the channel twice, and no new Play appears: the music goes
  // on where it was.
  EXPECT_EQ((Strings{"ch1 SetVolume(40)", "ch1 SetVolume(40)"}), Calls());
  EXPECT_EQ(40, Media().GetMusicVolume("a"));
  // A pending restore is cancelled by PlayMusic.
  Media().SetMusicVolume("a", 0, 10, 500);
  Media().PlayMusic("a", 0, 60);
  // The 500 ms hold is long over at 1000, so a restore still pending would have put the volume
  // back to 40.
  rig.At(1000);
  rig.Update();
  EXPECT_EQ(60, Media().GetMusicVolume("a"));
}

TEST_F(CMediaSystemTest, PausedAndMissingMusicsAnswerTheirQueriesAndIgnoreWhatCannotApply) {
  EXPECT_FALSE(Media().HasMusic("a"));
  EXPECT_FALSE(Media().IsMusicPlaying("a"));
  EXPECT_EQ(0, Media().GetMusicVolume("a"));
  Media().PauseMusic("a", 0);
  Media().StopMusic("a", 0);
  Media().SetMusicVolume("a", 0, 50, 0);
  EXPECT_FALSE(Media().HasMusic("a"));
  EXPECT_EQ(Strings{}, Calls());

  Media().PlayMusic("a", 0, -200);
  Media().PauseMusic("a", 0);
  Calls();
  EXPECT_TRUE(Media().HasMusic("a"));
  EXPECT_FALSE(Media().IsMusicPlaying("a"));
  // A paused music keeps its entry but reports volume 0, not the volume it had before.
  EXPECT_EQ(0, Media().GetMusicVolume("a"));
  Media().PauseMusic("a", 500);
  Media().SetMusicVolume("a", 500, 50, 1000);  // a hold does not wake a paused music
  EXPECT_EQ(Strings{}, Calls());
  EXPECT_FALSE(Media().IsMusicPlaying("a"));

  // Without a hold it does, from the beginning, fading up from 0.
  Media().SetMusicVolume("a", 500, 50, 0);
  // Pausing gave up ch1, so waking the music starts a new playback on ch2.
  EXPECT_EQ(Strings{"a.ogg Play(0,loop,restart) -> ch2"}, Calls());
  EXPECT_TRUE(Media().IsMusicFading("a"));

  Media().PauseMusic("a", 0);
  Media().StopMusic("a", 500);  // a paused music leaves at once
  EXPECT_FALSE(Media().HasMusic("a"));
}

TEST_F(CMediaSystemTest, EmptyAliasDoesNothing) {
  Media().PlayMusic("", 0, 50);
  Media().SetMusicVolume("", 0, 50, 0);
  Media().PauseMusic("", 0);
  Media().StopMusic("", 0);
  // The calls above must not have created an entry under the empty name either.
  EXPECT_FALSE(Media().HasMusic(""));
  EXPECT_FALSE(Media().IsMusicPlaying(""));
  EXPECT_FALSE(Media().IsMusicFading(""));
  EXPECT_EQ(0, Media().GetMusicVolume(""));
  EXPECT_EQ(Strings{}, Calls());
}

TEST_F(CMediaSystemTest, AnUnknownMusicIsOpenedByNameAtItsOwnVolume) {
  Media().PlayMusic("music/free.ogg", 0, -200);
  // The name serves as the path. No SetVolume follows the load, unlike for a scripted music with a
  // volume, and it starts at 100.
  EXPECT_EQ((Strings{"LoadMusic(music/free.ogg)", "music/free.ogg Play(100,loop,restart) -> ch1"}), Calls());
  EXPECT_EQ(100, Media().GetMusicVolume("music/free.ogg"));
}

TEST_F(CMediaSystemTest, LifeWritesItsTraceLinesAndShutdownStopsWhatStillSounds) {
  Media().PlayMusic("a", 0, -200);
  Media().PlayMusic("b", 1000, -200);
  Media().PlayMusic("c", 0, -200);
  Media().PauseMusic("c", 0);
  Calls();
  rig.DestroyMedia();
  // The playing and the fading music are stopped first; then every channel goes.
  Strings calls = Calls();
  // Music "c" released its channel when it was paused, so two stops and two releases remain for
  // "a" and "b".
  ASSERT_EQ(4u, calls.size());
  EXPECT_EQ((Strings{"ch1 Stop()", "ch2 Stop()"}), Strings(calls.begin(), calls.begin() + 2));
  // Only the releases are sorted, as their order does not matter; the stops before them are
  // compared as they came.
  std::sort(calls.begin() + 2, calls.end());
  EXPECT_EQ((Strings{"ch1 released", "ch2 released"}), Strings(calls.begin() + 2, calls.end()));
  EXPECT_EQ((Strings{"Sample cache creating...", "Music cache creating...", "Media system creating...",
                     "Media system destroying..."}),
            rig.log->Lines("Trace"));
}

}  // namespace
}  // namespace zant::test
