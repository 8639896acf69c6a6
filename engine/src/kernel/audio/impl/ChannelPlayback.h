// Steps shared by the objects over mixer handles.
#pragma once

#include <memory>

#include "platform/audio/IPlatformAudio.h"

namespace zant::kernel_impl {

// A volume or pan attribute as the engine's integer: × 100, truncated after a nudge of
// 1e-3 away from zero, so an integer that was set reads back as itself although its
// float attribute lies just below it. Values in the middle of a slide still truncate.
int AttributeToPercent(float value);

// Starts or continues the one playback of a stream or a module: its own frequency,
// volume / 100, centred, the loop flag; without restart a running volume slide is
// replaced by one towards the new volume over 100 s. Answers the handle (0 stays 0).
platform::AudioHandle PlayWhole(platform::IPlatformAudio& audio, platform::AudioHandle handle, int volume, bool loop,
                                bool restart);

}  // namespace zant::kernel_impl
