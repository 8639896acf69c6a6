#include "systems/AObserver.h"

#include "systems/IObservers.h"
#include "systems/engine.h"

namespace zant {

// The alive test keeps an observer that outlives the system (a scene destroyed after
// the engine shut down) away from the freed system.
AObserver::AObserver(int event1, int event2, int event3) {
  if (!engine::observers.IsAlive()) return;
  engine::observers->Subscribe(this, event1);
  engine::observers->Subscribe(this, event2);
  engine::observers->Subscribe(this, event3);
}

AObserver::~AObserver() {
  if (engine::observers.IsAlive()) engine::observers->Unsubscribe(this, 0);
}

}  // namespace zant
