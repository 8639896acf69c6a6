#include "systems/observers/impl/ObserverList.h"

#include <algorithm>

namespace zant::engine_impl {

bool ObserverList::Add(IObserver* observer) {
  if (_observers.empty()) {
    _observers.reserve(kInitialCapacity);
    _observers.push_back(observer);
    return true;
  }
  if (Contains(observer)) return false;
  if (_free_slots == 0) {
    _observers.push_back(observer);
  } else {
    *std::find(_observers.begin(), _observers.end(), nullptr) = observer;
    --_free_slots;
  }
  return true;
}

bool ObserverList::Remove(IObserver* observer) {
  if (IsAllFree()) return false;
  const auto found = std::find(_observers.begin(), _observers.end(), observer);
  if (found == _observers.end()) return false;
  *found = nullptr;
  ++_free_slots;
  return true;
}

bool ObserverList::Contains(const IObserver* observer) const {
  return !IsAllFree() && std::find(_observers.begin(), _observers.end(), observer) != _observers.end();
}

void ObserverList::Notify(int event, const core::variant& value1, const core::variant& value2) {
  if (IsAllFree()) return;
  // By index with the count fixed now: an observer may add to this list from inside
  // OnNotify, which can reallocate the vector and would invalidate any iterator.
  const size_t count = _observers.size();
  for (size_t index = 0; index < count; ++index) {
    IObserver* observer = _observers[index];
    if (observer) observer->OnNotify(event, value1, value2);
  }
}

}  // namespace zant::engine_impl
