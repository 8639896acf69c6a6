// The media system over the real sound and music caches, which read their scripts from
// memory and load through a recording audio, with a hand-driven system clock. The
// caches are published through resources:: for the fixture's lifetime.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/singleton_ptr.h"
#include "resources/caches/impl/CMusicCache.h"
#include "resources/caches/impl/CSoundCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "support/FakeClocks.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingAudio.h"
#include "support/RecordingLog.h"
#include "systems/IMedia.h"
#include "systems/IMediaInternal.h"
#include "systems/media/IMediaProvider.h"

namespace zant::test {

using Strings = std::vector<std::string>;

// The calls of `first` and then those of `then`.
inline Strings With(Strings first, const Strings& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

class MediaRig {
public:
  // Musics "a" at 80, "b" at 20, "c" at 80. Samples "click" (no ducking), "duck" (to 30
  // for 3 s with 0.5 s fades), "blip" (to 30 for 1 s at once), and the negative times
  // "neg_hold" (30, -2 s, -1 s) and "neg_fade" (30, 2 s, -1 s).
  MediaRig();
  ~MediaRig();
  MediaRig(const MediaRig&) = delete;
  MediaRig& operator=(const MediaRig&) = delete;

  // Replaces the scripts (bodies of ResourceScript) and reloads both caches.
  void SetScripts(const std::string& samples, const std::string& musics);

  IMedia& Media() { return *_media->GetMedia().ptr; }
  void Update() { _media->GetMediaInternal()->Update(); }
  void At(uint32_t ms) { FakeClocks::system_ms = ms; }
  // The audio calls since the last Calls(), and forgets them.
  std::vector<std::string> Calls() { return audio->Take(); }
  // "gone" (no entry), "fading", "playing" or "paused".
  std::string State(const std::string& alias);
  void DestroyMedia();

  FakeClocks clocks;
  ScopedRecordingLog log;
  ScopedMemoryFileSystem files;
  ScopedRecordingAudio audio;
  resources_impl::CXmlCache xml{false};
  bool alive = true;
  resources_impl::CSoundCache sounds{nullptr, false, {&xml, &alive}};
  resources_impl::CMusicCache musics{nullptr, false, {&xml, &alive}};

private:
  core::singleton_ptr<engine_impl::IMediaProvider> _media;
};

// A suite fixture around one rig.
class MediaFixture : public ::testing::Test {
protected:
  IMedia& Media() { return rig.Media(); }
  std::vector<std::string> Calls() { return rig.Calls(); }

  MediaRig rig;
};

}  // namespace zant::test
