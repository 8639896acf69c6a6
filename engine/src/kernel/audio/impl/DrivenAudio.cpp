#include "kernel/DrivenAudio.h"

#include "kernel/audio/impl/CBassAudio24.h"
#include "kernel/audio/impl/CBassChannel.h"

namespace zant::kernel {

bool MixDrivenAudio(uint32_t frames, float* out) {
  kernel_impl::CBassAudio24* audio = kernel_impl::CBassAudio24::Instance();
  return audio != nullptr && audio->MixDriven(frames, out);
}

bool ChannelHadDecodeError(const channel_ptr& channel) {
  // Every channel the kernel's audio hands out is one of its own.
  auto* own = dynamic_cast<kernel_impl::CBassChannel*>(channel.get());
  return own != nullptr && own->HadDecodeError();
}

}  // namespace zant::kernel
