// What a device's objects share with the device that made them: the device (null once
// it is destroyed), so a dying object can unbind itself, and the count of live
// default-pool objects, which Reset refuses to run with.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

class CDeviceModel;

// A lock or unlock of a texture level or a buffer, as an object reports it to whoever
// listens (the recording device keeps them with its calls).
struct LockCall {
  enum Kind : uint8_t {
    LockRect,
    UnlockRect,
    LockVertexBuffer,
    UnlockVertexBuffer,
    LockIndexBuffer,
    UnlockIndexBuffer
  };
  Kind kind = LockRect;
  const void* object = nullptr;  // the texture or buffer
  int level = 0;
  bool whole = true;  // LockRect without a rectangle
  PixelRect rect;
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t flags = 0;
};

struct DeviceLink {
  CDeviceModel* model = nullptr;
  void* backend = nullptr;  // the back end's device object, for its own objects' use
  int live_default_pool = 0;
  std::function<void(const LockCall&, DeviceResult)> on_lock;  // may be empty
};

inline DeviceResult ReportLock(const DeviceLink& link, const LockCall& call, DeviceResult result) {
  if (link.on_lock) link.on_lock(call, result);
  return result;
}

// Counts one default-pool object for as long as it lives.
class PoolTicket {
public:
  PoolTicket(std::shared_ptr<DeviceLink> link, uint32_t pool) : _link(std::move(link)), _counted(pool == kPoolDefault) {
    if (_counted) ++_link->live_default_pool;
  }
  ~PoolTicket() {
    if (_counted) --_link->live_default_pool;
  }
  PoolTicket(const PoolTicket&) = delete;
  PoolTicket& operator=(const PoolTicket&) = delete;

  const std::shared_ptr<DeviceLink>& Link() const { return _link; }

private:
  std::shared_ptr<DeviceLink> _link;
  bool _counted;
};

}  // namespace zant::platform
