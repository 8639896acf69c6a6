/*
 * Keeps one function pointer that makes the mixer. It starts as MakeRealAudio and a null factory
 * puts MakeRealAudio back, so MakeAudio can call the pointer without a check.
 */
#include "kernel/audio/impl/AudioFactory.h"

#include "platform/Backends.h"

namespace zant::kernel_impl {

namespace {

std::unique_ptr<platform::IPlatformAudio> MakeRealAudio() { return platform::CreateAudio(platform::Backend::Real); }

audio_factory g_audio_factory = &MakeRealAudio;

}  // namespace

void SetAudioFactory(audio_factory factory) { g_audio_factory = factory != nullptr ? factory : &MakeRealAudio; }

audio_factory GetAudioFactory() { return g_audio_factory; }

std::unique_ptr<platform::IPlatformAudio> MakeAudio() { return g_audio_factory(); }

}  // namespace zant::kernel_impl
