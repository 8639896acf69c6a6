/*
 * Turns audio calls into lines of text in one journal shared by the loader and everything it
 * creates. Loading writes an entry and returns a recording sound or music; playing one of those
 * through a channel creates a numbered channel that writes under its own name. Each object shares
 * ownership of the journal, so it can still write its release after the loader is gone. CallsOf
 * and ChannelAnswered then search the entries by their text, so the wording of the entries matters
 * to them.
 */
#include "support/RecordingAudio.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "core/referrable.h"
#include "kernel/kernel.h"

namespace zant::test {

namespace {

// The attribute lets the compiler check the arguments against the format; it stands on a separate
// declaration because GCC does not accept it there on a definition.
std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 255 characters and still terminated.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

class RecordingChannel : public IChannel, public core::referrable {
public:
  // The counter is raised before it is used, so the first channel of a journal is "ch1".
  explicit RecordingChannel(std::shared_ptr<AudioJournal> journal)
      : _journal(std::move(journal)), _name("ch" + std::to_string(++_journal->channels)) {}
  // Written when the last reference goes, which lets a test see when the code under test let go of
  // the channel.
  ~RecordingChannel() override { _journal->Add(_name + " released"); }

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  const std::string& Name() const { return _name; }

  void SetVolume(int volume) override {
    _volume = volume;
    _journal->Add(_name + Text(" SetVolume(%d)", volume));
  }
  void SetPan(int pan) override { _journal->Add(_name + Text(" SetPan(%d)", pan)); }
  void SetSpeed(float speed) override { _journal->Add(_name + Text(" SetSpeed(%g)", speed)); }
  int GetVolume() override { return _volume; }
  int GetPan() override { return 0; }
  float GetSpeed() override { return 1.0f; }
  float GetPosition() override { return 0.0f; }
  void SetPosition(float seconds) override { _journal->Add(_name + Text(" SetPosition(%g)", seconds)); }
  void Pause() override { _journal->Add(_name + " Pause()"); }
  void Resume() override { _journal->Add(_name + " Resume()"); }
  void Stop() override { _journal->Add(_name + " Stop()"); }
  // Stays true even after Stop, so code that waits for a channel to end will not see it end here.
  bool IsActive() override { return true; }
  bool IsPlaying() override { return true; }
  void Slide(float seconds, int volume, int pan, float speed) override {
    _journal->Add(_name + Text(" Slide(%g,%d,%d,%g)", seconds, volume, pan, speed));
  }
  bool IsSliding() override { return false; }

private:
  std::shared_ptr<AudioJournal> _journal;
  std::string _name;
  int _volume = 0;
};

// The name comes back beside the pointer because the caller needs it for the end of its own entry.
channel_ptr NewChannel(const std::shared_ptr<AudioJournal>& journal, std::string* name) {
  auto* channel = new RecordingChannel(journal);
  *name = channel->Name();
  return channel_ptr(channel);
}

class RecordingSound : public ISound, public core::referrable {
public:
  RecordingSound(std::shared_ptr<AudioJournal> journal, std::string file)
      : _journal(std::move(journal)), _file(std::move(file)) {}
  ~RecordingSound() override { _journal->Add(_file + " released"); }

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  void SetMaxChannels(int count) override {
    _max_channels = count;
    _journal->Add(_file + Text(" SetMaxChannels(%d)", count));
  }
  int GetMaxChannels() override { return _max_channels; }
  void SetDefaults(int volume, int pan, float speed) override {
    _journal->Add(_file + Text(" SetDefaults(%d,%d,%g)", volume, pan, speed));
  }
  int GetVolume() override { return 100; }
  int GetPan() override { return 0; }
  float GetSpeed() override { return 1.0f; }
  // No channel is made here, so the numbering does not advance and the entry has no arrow.
  void Play(int volume, int pan, float speed, bool reuse) override {
    _journal->Add(_file + Text(" Play(%d,%d,%g,%s)", volume, pan, speed, reuse ? "reuse" : "new"));
  }
  channel_ptr PlayChannel(int volume, bool loop, int pan, float speed, bool reuse) override {
    std::string name;
    // The channel comes first because its name closes the entry, as in "a.wav
    // PlayChannel(80,once,0,1,new) -> ch1".
    channel_ptr channel = NewChannel(_journal, &name);
    _journal->Add(
        _file +
        Text(" PlayChannel(%d,%s,%d,%g,%s) -> ", volume, loop ? "loop" : "once", pan, speed, reuse ? "reuse" : "new") +
        name);
    return channel;
  }

private:
  std::shared_ptr<AudioJournal> _journal;
  std::string _file;
  int _max_channels = 4;
};

class RecordingMusic : public IMusic, public core::referrable {
public:
  RecordingMusic(std::shared_ptr<AudioJournal> journal, std::string file)
      : _journal(std::move(journal)), _file(std::move(file)) {}
  ~RecordingMusic() override { _journal->Add(_file + " released"); }

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  void SetVolume(int volume) override {
    // kAudioOwnVolume is stored as 100 and any other negative as 0, while the entry keeps the
    // number as it was passed.
    _volume = volume == kAudioOwnVolume ? 100 : std::max(volume, 0);
    _journal->Add(_file + Text(" SetVolume(%d)", volume));
  }
  int GetVolume() override { return _volume; }
  void PlayRaw(int volume, bool restart) override {
    _journal->Add(_file + Text(" PlayRaw(%d,%s)", volume, restart ? "restart" : "continue"));
  }
  channel_ptr Play(int volume, bool loop, bool restart) override {
    std::string name;
    channel_ptr channel = NewChannel(_journal, &name);
    _journal->Add(_file +
                  Text(" Play(%d,%s,%s) -> ", volume, loop ? "loop" : "once", restart ? "restart" : "continue") + name);
    return channel;
  }

private:
  std::shared_ptr<AudioJournal> _journal;
  std::string _file;
  int _volume = 100;
};

}  // namespace

std::vector<std::string> CallsOf(const std::vector<std::string>& calls, const std::string& name) {
  std::vector<std::string> own;
  // The space keeps "ch1" from matching "ch10". An entry that merely ends in "-> ch1" belongs to
  // the sound or music that was played.
  for (const std::string& entry : calls)
    if (entry.rfind(name + " ", 0) == 0) own.push_back(entry);
  return own;
}

std::string ChannelAnswered(const std::vector<std::string>& calls, const std::string& call) {
  for (const std::string& entry : calls) {
    // An entry without an arrow is passed over, so "a.ogg Play" skips a PlayRaw entry. The 4 below
    // is the length of the arrow with its spaces.
    const size_t arrow = entry.rfind(" -> ");
    if (entry.rfind(call, 0) == 0 && arrow != std::string::npos) return entry.substr(arrow + 4);
  }
  return std::string();
}

music_ptr RecordingAudio::LoadMusic(const char* file) {
  // A null name is logged as "null", but the object gets an empty name, so its own entries begin
  // with a space.
  _journal->Add(Text("LoadMusic(%s)", file ? file : "null"));
  return music_ptr(new RecordingMusic(_journal, file ? file : ""));
}

sound_ptr RecordingAudio::LoadSound(const char* file) {
  _journal->Add(Text("LoadSound(%s)", file ? file : "null"));
  return sound_ptr(new RecordingSound(_journal, file ? file : ""));
}

std::vector<std::string> RecordingAudio::Take() {
  std::vector<std::string> calls;
  // The swap empties the journal but leaves the channel counter alone, so numbers continue across
  // takes.
  calls.swap(_journal->calls);
  return calls;
}

ScopedRecordingAudio::ScopedRecordingAudio() { kernel::audio.Set(core::singleton_ptr<IAudio>(&_audio, &_alive)); }

ScopedRecordingAudio::~ScopedRecordingAudio() {
  // The flag whose address the published pointer holds is cleared before that pointer is reset.
  _alive = false;
  kernel::audio.Reset();
}

}  // namespace zant::test
