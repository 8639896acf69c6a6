// The engine's event hub (engine::observers). An observer stands either in the list of
// every event (event 0) or in any number of single events' lists, never in both.
// Notify calls the observers of every event, then those of the given event, at once and
// on the caller's thread. Observers may subscribe, unsubscribe and post from inside
// OnNotify: one removed later in the pass is not called, one added into a free slot
// later in the pass is, one appended is not. Main thread only; nothing here fails.
#pragma once

#include "core/variant.h"

namespace zant {

class IObserver;

class IObservers {
public:
  // Event 0 moves the observer into the list of every event. Another event does
  // nothing while the observer is there; a second subscription does nothing.
  virtual void Subscribe(IObserver* observer, int event) = 0;
  // Event 0 removes the observer from wherever it is. Another event does nothing while
  // the observer is subscribed to every event.
  virtual void Unsubscribe(IObserver* observer, int event) = 0;

  virtual void Notify(int event, core::variant value1, core::variant value2) = 0;
  virtual void Notify(int event, core::variant value1) = 0;
  virtual void Notify(int event) = 0;

  virtual ~IObservers() = default;
};

}  // namespace zant
