/*
 * Sets up the media system over sound and music caches whose scripts live in memory, and takes it
 * down again. The scripts are loaded and both caches published before the system is created; on
 * the way out the system goes before the caches are withdrawn.
 */
#include "MediaFixture.h"

#include "resources/resources.h"
#include "systems/media/impl/CMediaSystem.h"

namespace zant::test {

MediaRig::MediaRig() {
  SetScripts(R"(<Sample alias="click" file="click.wav"/>
                <Sample alias="duck" file="duck.wav" music_fade="30 3 0.5"/>
                <Sample alias="blip" file="blip.wav" music_fade="30 1"/>
                <Sample alias="neg_hold" file="neg_hold.wav" music_fade="30 -2 -1"/>
                <Sample alias="neg_fade" file="neg_fade.wav" music_fade="30,2,-1"/>)",
             R"(<Music alias="a" file="a.ogg" volume="80"/>
                <Music alias="b" file="b.ogg" volume="20"/>
                <Music alias="c" file="c.ogg" volume="80"/>)");
  resources::sounds.Set(core::singleton_ptr<ISoundCache>(&sounds, &alive));
  resources::musics.Set(core::singleton_ptr<IMusicCache>(&musics, &alive));
  _media = engine_impl::CreateMediaSystem();
  // Forgets the audio calls of the setup, so a test's first Calls() starts with its own.
  Calls();
}

MediaRig::~MediaRig() {
  DestroyMedia();
  resources::sounds.Reset();
  resources::musics.Reset();
}

void MediaRig::DestroyMedia() {
  // A test may destroy the system itself, and the destructor then comes here a second time.
  if (_media.IsEmpty()) return;
  _media->Destroy();
  _media = {};
}

std::string MediaRig::State(const std::string& alias) {
  if (!Media().HasMusic(alias)) return "gone";
  // Asked before playing, so a music in a fade is "fading" whatever IsMusicPlaying answers.
  if (Media().IsMusicFading(alias)) return "fading";
  return Media().IsMusicPlaying(alias) ? "playing" : "paused";
}

void MediaRig::SetScripts(const std::string& samples, const std::string& musics_text) {
  files->files["samples.xml"] = "<ResourceScript>" + samples + "</ResourceScript>";
  files->files["musics.xml"] = "<ResourceScript>" + musics_text + "</ResourceScript>";
  sounds.Clear();
  musics.Clear();
  sounds.LoadScript("samples.xml");
  musics.LoadScript("musics.xml");
}

}  // namespace zant::test
