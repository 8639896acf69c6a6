// The receivers effects and transformers hand their events and sounds to: an observers
// system and a media system that only record, and ScopedReceivers, which publishes both
// through engine::observers and engine::media while it lives.
#pragma once

#include <string>
#include <vector>

#include "core/variant.h"
#include "systems/IMedia.h"
#include "systems/IObservers.h"
#include "systems/engine.h"

namespace zant::test {

struct ObservedEvent {
  int id = 0;
  core::variant param;
  core::variant param2;
};

class FakeObservers : public IObservers {
public:
  void Subscribe(IObserver*, int) override {}
  void Unsubscribe(IObserver*, int) override {}
  void Notify(int event, core::variant value1, core::variant value2) override {
    events.push_back({event, value1, value2});
  }
  void Notify(int event, core::variant value1) override { Notify(event, value1, core::variant()); }
  void Notify(int event) override { Notify(event, core::variant(), core::variant()); }
  std::vector<ObservedEvent> events;
};

// Sounds as "<alias>" (PlaySound(alias)), "queued <alias>", "full <alias>", "params <alias>".
// The form that answers a channel answers `channel` (none unless a test sets one).
class FakeMedia : public IMedia {
public:
  void PlayMusic(const std::string&, int, int) override {}
  void PauseMusic(const std::string&, int) override {}
  void StopMusic(const std::string&, int) override {}
  void SetMusicVolume(const std::string&, int, int, int) override {}
  bool HasMusic(const std::string&) override { return false; }
  bool IsMusicPlaying(const std::string&) override { return false; }
  bool IsMusicFading(const std::string&) override { return false; }
  int GetMusicVolume(const std::string&) override { return 0; }
  void PauseFades(bool) override {}
  channel_ptr PlaySound(const std::string& alias, int, bool, int, float, const PlayParams*, bool) override {
    sounds.push_back("full " + alias);
    return channel;
  }
  void PlaySound(const std::string& alias, int, int, float, const PlayParams*, bool) override {
    sounds.push_back("params " + alias);
  }
  void PlaySound(const std::string& alias) override { sounds.push_back(alias); }
  void QueueSound(const std::string& alias) override { sounds.push_back("queued " + alias); }
  std::vector<std::string> sounds;
  channel_ptr channel;
};

class ScopedReceivers {
public:
  ScopedReceivers() {
    engine::observers.Set({&observers, &_alive});
    engine::media.Set({&media, &_alive});
  }
  ~ScopedReceivers() {
    engine::observers.Reset();
    engine::media.Reset();
  }
  ScopedReceivers(const ScopedReceivers&) = delete;
  ScopedReceivers& operator=(const ScopedReceivers&) = delete;

  FakeObservers observers;
  FakeMedia media;

private:
  bool _alive = true;
};

}  // namespace zant::test
