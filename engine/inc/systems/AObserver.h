// An observer that subscribes itself to up to three events when made (0 among them
// means every event) and unsubscribes itself from everything when destroyed. Both
// steps are skipped while the observers system is absent, so an observer may outlive
// the engine.
#pragma once

#include "systems/IObserver.h"

namespace zant {

class AObserver : public IObserver {
public:
  AObserver(int event1, int event2, int event3);
  ~AObserver() override;
};

}  // namespace zant
