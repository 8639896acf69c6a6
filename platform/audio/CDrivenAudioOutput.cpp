#include "platform/audio/CDrivenAudioOutput.h"

namespace zant::platform {

// The mix function is not kept: nothing here runs on a thread of its own.
bool CDrivenAudioOutput::Open(int, MixFunction, std::string*) { return true; }

void CDrivenAudioOutput::Close() {}

std::string CDrivenAudioOutput::DeviceName() const { return "Driven output"; }

std::string CDrivenAudioOutput::DriverName() const { return "mixed by the caller"; }

}  // namespace zant::platform
