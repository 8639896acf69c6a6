// The helper device's event receiver: the library's log lines go to the engine log, and
// nothing reaches stdout.
#pragma once

#include <IEventReceiver.h>

namespace zant::kernel_impl {

class CIrrLogForwarder : public irr::IEventReceiver {
public:
  bool OnEvent(const irr::SEvent& event) override;
};

}  // namespace zant::kernel_impl
