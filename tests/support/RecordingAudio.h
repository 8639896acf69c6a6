// An audio double that writes every load and every call on the samples, musics and
// channels it made into one journal, as text ("LoadSound(a.wav)", "a.wav SetDefaults(100,
// 0,1)", "a.ogg Play(0,loop,restart) -> ch1", "ch1 SetVolume(40)", "ch1 released").
// Channels are numbered in the order they were made. ScopedRecordingAudio publishes one
// through kernel::audio for its lifetime.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/IAudio.h"

namespace zant::test {

struct AudioJournal {
  std::vector<std::string> calls;
  int channels = 0;

  void Add(std::string call) { calls.push_back(std::move(call)); }
};

class RecordingAudio : public IAudio {
public:
  music_ptr LoadMusic(const char* file) override;
  sound_ptr LoadSound(const char* file) override;
  void SetMusicVolume(int) override {}
  void SetSoundVolume(int) override {}
  int GetMusicVolume() override { return 100; }
  int GetSoundVolume() override { return 100; }
  void Start() override {}
  void Pause() override {}
  void Restart() override {}

  const std::vector<std::string>& Calls() const { return _journal->calls; }
  // The calls since the last Take, and forgets them.
  std::vector<std::string> Take();
  void Clear() { _journal->calls.clear(); }

private:
  std::shared_ptr<AudioJournal> _journal = std::make_shared<AudioJournal>();
};

// The calls of one channel (or sample, or music) of a journal, in order: those that begin
// with `name` and a space.
std::vector<std::string> CallsOf(const std::vector<std::string>& calls, const std::string& name);
// The channel ("chN") that the first call beginning with `call` answered; empty when none.
std::string ChannelAnswered(const std::vector<std::string>& calls, const std::string& call);

class ScopedRecordingAudio {
public:
  ScopedRecordingAudio();
  ~ScopedRecordingAudio();
  ScopedRecordingAudio(const ScopedRecordingAudio&) = delete;
  ScopedRecordingAudio& operator=(const ScopedRecordingAudio&) = delete;

  RecordingAudio* operator->() { return &_audio; }
  RecordingAudio& audio() { return _audio; }

private:
  RecordingAudio _audio;
  bool _alive = true;
};

}  // namespace zant::test
