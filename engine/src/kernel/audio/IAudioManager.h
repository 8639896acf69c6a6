// Manager of the audio system.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IAudio.h"

namespace zant::kernel_impl {

class IAudioManager : public core::ISingleton {
public:
  virtual core::singleton_ptr<IAudio> GetAudio() = 0;
};

}  // namespace zant::kernel_impl
