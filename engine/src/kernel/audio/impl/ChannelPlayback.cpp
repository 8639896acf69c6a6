/*
 * Reads mixer attributes back as engine integers and runs the fixed sequence that starts or
 * continues a stream or module. PlayWhole sets frequency, volume, pan and loop before ChannelPlay,
 * so playback begins with the requested settings, and only then looks for a volume slide still
 * running.
 */
#include "kernel/audio/impl/ChannelPlayback.h"

namespace zant::kernel_impl {

namespace {

constexpr double kReadBackNudge = 1e-3;
constexpr int kReplacedSlideMs = 100000;

}  // namespace

int AttributeToPercent(float value) {
  const double percent = static_cast<double>(value) * 100.0;
  // For example 0.29f is stored as about 0.28999999, so percent is 28.999999; the nudge lifts it
  // to 29.000999 and the cast gives 29, not 28.
  return static_cast<int>(percent >= 0.0 ? percent + kReadBackNudge : percent - kReadBackNudge);
}

platform::AudioHandle PlayWhole(platform::IPlatformAudio& audio, platform::AudioHandle handle, int volume, bool loop,
                                bool restart) {
  if (handle == 0) return 0;
  platform::AudioChannelInfo info;
  audio.ChannelGetInfo(handle, &info);
  audio.ChannelSetAttribute(handle, platform::kAttributeFrequency, static_cast<float>(info.frequency));
  audio.ChannelSetAttribute(handle, platform::kAttributeVolume, static_cast<float>(volume) / 100.0f);
  audio.ChannelSetAttribute(handle, platform::kAttributePan, 0.0f);
  audio.ChannelSetLoop(handle, loop);
  audio.ChannelPlay(handle, restart);
  // A fade still running would otherwise carry the playback away from the volume just asked for.
  if (!restart && audio.ChannelIsSliding(handle, platform::kAttributeVolume))
    audio.ChannelSlideAttribute(handle, platform::kAttributeVolume, static_cast<float>(volume) / 100.0f,
                                kReplacedSlideMs);
  return handle;
}

}  // namespace zant::kernel_impl
