// One list of subscribers. Entries are never erased: a removed observer leaves a null
// slot that the next new observer takes, so steady subscribe/unsubscribe traffic stops
// allocating once the list has grown.
#pragma once

#include <cstddef>
#include <vector>

#include "core/variant.h"
#include "systems/IObserver.h"

namespace zant::engine_impl {

class ObserverList {
public:
  // True when added; false when the observer already stands in the list.
  bool Add(IObserver* observer);
  // True when the observer was in the list.
  bool Remove(IObserver* observer);
  bool Contains(const IObserver* observer) const;

  // Calls the observers present when it starts, re-reading each slot as it goes, so the
  // list may change (and grow) under it.
  void Notify(int event, const core::variant& value1, const core::variant& value2);

  // For tests and benchmarks: slots in use or free, and the vector's capacity.
  size_t GetSize() const { return _observers.size(); }
  size_t GetFreeSlots() const { return _free_slots; }
  size_t GetCapacity() const { return _observers.capacity(); }

private:
  static constexpr size_t kInitialCapacity = 10;

  bool IsAllFree() const { return _observers.size() == _free_slots; }

  std::vector<IObserver*> _observers;  // empty until the first subscription
  size_t _free_slots = 0;              // null entries in _observers
};

}  // namespace zant::engine_impl
