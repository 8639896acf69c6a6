// For a program that started the kernel with KernelDesc::driven_audio: its mixer plays
// through no device, so nothing moves the sounds on but MixDrivenAudio. The program
// mixes when and as much as it likes (a moment after a play, so the sound decodes; or
// its whole timeline, into a buffer it keeps). Main thread only.
#pragma once

#include <cstdint>

#include "kernel/IChannel.h"

namespace zant::kernel {

// Mixes `frames` frames of interleaved stereo float at the start-up record's frequency
// into out (2 × frames values), or nowhere when out is null. False, mixing nothing, when
// there is no audio or it was not started driven.
bool MixDrivenAudio(uint32_t frames, float* out = nullptr);

// True once after the channel's decoder met data it could not decode while the channel
// was mixed (a damaged page of an Ogg stream): asking clears it. False for an inert
// channel.
bool ChannelHadDecodeError(const channel_ptr& channel);

}  // namespace zant::kernel
