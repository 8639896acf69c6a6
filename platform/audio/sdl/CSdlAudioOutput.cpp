/*
 * Plays sound by opening the default SDL output device and letting SDL pull float stereo frames
 * through a stored mix function. Open sets up the audio subsystem, then the device, then starts
 * playback; Close undoes whatever part of that was reached, so it also serves as the failure path
 * and the destructor. SDL runs Callback on its own audio thread, so the mix function must stay in
 * place while the device is open.
 */
#include "platform/audio/sdl/CSdlAudioOutput.h"

#include <SDL.h>

namespace zant::platform {

CSdlAudioOutput::~CSdlAudioOutput() { Close(); }

bool CSdlAudioOutput::Open(int frequency, MixFunction mix, std::string* why) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  mix_ = std::move(mix);
  SDL_AudioSpec want{};
  want.freq = frequency;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = &CSdlAudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the device takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    *why = SDL_GetError();
    Close();
    return false;
  }
  device_ = device;
  const char* name = SDL_GetAudioDeviceName(0, 0);
  device_name_ = name != nullptr ? name : "Default";
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_name_ = driver != nullptr ? driver : "";
  // SDL opens a device paused; unpausing comes last.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void CSdlAudioOutput::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // returns once the callback has finished
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  mix_ = nullptr;
}

std::string CSdlAudioOutput::DeviceName() const { return device_name_; }

std::string CSdlAudioOutput::DriverName() const { return driver_name_; }

void CSdlAudioOutput::Callback(void* self, uint8_t* stream, int length) {
  auto* output = static_cast<CSdlAudioOutput*>(self);
  // The length is in bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
  output->mix_(reinterpret_cast<float*>(stream), static_cast<uint32_t>(length) / (2 * sizeof(float)));
}

}  // namespace zant::platform
