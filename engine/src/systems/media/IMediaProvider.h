// Manager of the media system.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IMedia.h"
#include "systems/IMediaInternal.h"

namespace zant::engine_impl {

// Hands out the media system through two interfaces, IMedia and IMediaInternal, each as a
// singleton_ptr instead of a raw pointer.
class IMediaProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IMedia> GetMedia() = 0;
  virtual core::singleton_ptr<IMediaInternal> GetMediaInternal() = 0;
};

}  // namespace zant::engine_impl
