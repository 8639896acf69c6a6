/*
 * Reads a sound sample from XML and plays it with volume, pan and speed picked afresh from their
 * ranges each time. Arm sets the countdown to the first play, and Rearm sets the next one after a
 * play or disables the sample. Nothing here watches the countdown: the caller does, and then plays
 * through PlayOnce or PlayTracked. An empty range stands for the sound's own value. Sample times
 * are in milliseconds.
 */
#include "sound/CSoundSample.h"

#include <algorithm>

#include "kernel/AudioMarkers.h"
#include "kernel/ISound.h"
#include "resources/ISoundCache.h"
#include "resources/PlayParams.h"
#include "resources/resources.h"
#include "scenes/game/depots/depot_xml.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace {

// A negative time counts as 0, as everywhere in the media system.
int PickTime(const RandomRangeSet& ranges) { return std::max(0, ranges.Pick()); }

// Channel slides take seconds: 250 ms becomes 0.25.
float SampleSeconds(int ms) { return static_cast<float>(ms) / 1000.0f; }

void ReadRanges(const zant::CXmlNode& node, const char* name, RandomRangeSet::unit kind, const std::string& where,
                RandomRangeSet& out) {
  std::string text;
  // An absent attribute leaves the range untouched, so in a new sample it stays empty and the play
  // methods fall back to the sound's own value.
  if (!node.QueryAttribute(name, text)) return;
  const std::string place = where + " " + name;
  out.ParseText(text, kind, place.c_str());
}

}  // namespace

bool CSoundSample::Load(const zant::CXmlNode& node) {
  if (!node.IsValid()) {
    // Arm clears this flag whatever set it, so the false answer is what tells the caller that
    // there is no sample to arm.
    disabled = true;
    return false;
  }
  using unit = RandomRangeSet::unit;
  alias = node.GetAttribute("alias");
  // Warnings name the element and its alias, so a designer finds the sample.
  const std::string where = node.GetName() + " '" + alias + "'";
  ReadRanges(node, "volume", unit::integers, where, volume);
  ReadRanges(node, "pan", unit::integers, where, pan);
  ReadRanges(node, "freq", unit::integers, where, speed);
  loop = node.GetAttributeBool("loop", false);
  ReadRanges(node, "play_time", unit::seconds, where, play_time);
  const std::string fade_where = where + " fade_time";
  fade_time = SecondsToMs(node.GetAttributeFloat("fade_time", 0.0f), fade_where.c_str());
  ReadRanges(node, "start_delay", unit::seconds, where, start_delay);
  ReadRanges(node, "repeat_delay", unit::seconds, where, repeat_delay);
  music_fade = node.GetAttributeBool("music_fade", false);
  return true;
}

// The first wait comes from start_delay, else from repeat_delay, else it is 0. With a start delay
// of 2 s and a repeat delay of 5 s the first play is due after 2000 ms and, through Rearm, each
// later one after 5000 ms.
void CSoundSample::Arm() {
  first_play_pending = true;
  disabled = false;
  int delay = 0;
  if (start_delay.GetCount() > 0)
    delay = PickTime(start_delay);
  else if (repeat_delay.GetCount() > 0)
    delay = PickTime(repeat_delay);
  countdown.Restart(static_cast<uint32_t>(delay));
}

// Meant to follow a play. Without a repeat delay the sample is a one-shot, and the first call
// disables it; otherwise each call picks a new wait.
void CSoundSample::Rearm() {
  if (first_play_pending) {
    first_play_pending = false;
    if (repeat_delay.GetCount() == 0) disabled = true;
  }
  if (repeat_delay.GetCount() > 0) countdown.Restart(static_cast<uint32_t>(PickTime(repeat_delay)));
}

void CSoundSample::PlayOnce() const {
  // The file gives the speed in percent: 150 plays at 1.5 times the normal speed.
  const float picked_speed = speed.GetCount() > 0 ? static_cast<float>(speed.Pick()) / 100.0f : zant::kAudioOwnSpeed;
  const int picked_pan = pan.GetCount() > 0 ? pan.Pick() : zant::kAudioOwnPan;
  const int picked_volume = volume.GetCount() > 0 ? volume.Pick() : zant::kAudioOwnVolume;
  if (zant::engine::media.IsAlive())
    zant::engine::media->PlaySound(alias, picked_volume, picked_pan, picked_speed, nullptr, true);
}

CSoundTheme::PlayingSound CSoundSample::PlayTracked() const {
  CSoundTheme::PlayingSound entry;
  entry.play_time = PickTime(play_time);
  // The fade never outlasts the play time: 800 ms of fade in a 500 ms play becomes 500. A play
  // time of 0 therefore removes the fade, and the sound starts at its picked volume instead of 0.
  entry.fade_time = std::min(std::max(0, fade_time), entry.play_time);
  int picked_volume = volume.GetCount() > 0 ? volume.Pick() : zant::kAudioOwnVolume;
  const int picked_pan = pan.GetCount() > 0 ? pan.Pick() : zant::kAudioOwnPan;
  const float picked_speed = speed.GetCount() > 0 ? static_cast<float>(speed.Pick()) / 100.0f : zant::kAudioOwnSpeed;
  // The music goes down for the play time; without one the request does nothing.
  const zant::PlayParams music_fade_request{0, entry.play_time, entry.fade_time};
  if (zant::engine::media.IsAlive())
    entry.channel = zant::engine::media->PlaySound(alias, entry.fade_time != 0 ? 0 : picked_volume, loop, picked_pan,
                                                   picked_speed, music_fade ? &music_fade_request : nullptr, true);
  entry.stopwatch.Run();
  if (entry.channel && picked_volume == zant::kAudioOwnVolume && zant::resources::sounds.IsAlive()) {
    // A volume to come back to after a fade in or a pause: the marker would keep silence.
    if (const zant::sound_ptr sound = zant::resources::sounds->GetSound(alias, nullptr))
      picked_volume = sound->GetVolume();
  }
  // This is the volume the fade-in is heading for, not the 0 the channel may have started with.
  entry.volume = picked_volume;
  if (entry.channel && entry.fade_time != 0)
    entry.channel->Slide(SampleSeconds(entry.fade_time), picked_volume, zant::kAudioOwnPan, -1.0f);
  return entry;
}
