// Where the audio system gets its mixer when the caller gives it none: the real (SDL)
// output, unless a test, a tool or the kernel wiring sets another factory.
#pragma once

#include <memory>

#include "platform/audio/IPlatformAudio.h"

namespace zant::kernel_impl {

using audio_factory = std::unique_ptr<platform::IPlatformAudio> (*)();

// Null puts back the real output.
void SetAudioFactory(audio_factory factory);
audio_factory GetAudioFactory();

// A mixer from the factory; null when the factory made none.
std::unique_ptr<platform::IPlatformAudio> MakeAudio();

}  // namespace zant::kernel_impl
