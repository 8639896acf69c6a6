// One sample of the sound cache. The defaults are those of a sample asked for by file
// name: the audio kernel's own volume, pan and speed, no channel limit, no group.
#pragma once

#include <string>

#include "kernel/AudioMarkers.h"
#include "kernel/ISound.h"
#include "resources/PlayParams.h"

namespace zant::resources_impl {

struct SampleEntry {
  unsigned script = 0;
  sound_ptr sample;  // null until loaded
  std::string file;
  int max_channels = 0;  // applied only when above 0
  int volume = kAudioOwnVolume;
  int pan = kAudioOwnPan;
  float frequency = kAudioOwnSpeed;  // a factor of the sample's own
  int group = -1;
  PlayParams music_fade;
};

}  // namespace zant::resources_impl
