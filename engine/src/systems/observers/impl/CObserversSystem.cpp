/*
 * Routes each event to observers kept in one global list and in one list per event. An observer
 * stands in the global list or in event lists, not in both, and Subscribe and Unsubscribe keep
 * that split. Event 0 stands for every event in both calls.
 */
#include "systems/observers/impl/CObserversSystem.h"

#include <utility>

#include "kernel/SafeLog.h"

namespace zant::engine_impl {

namespace {

const core::variant kEmpty;

}  // namespace

CObserversSystem::CObserversSystem() { log::Trace("Observers system creating..."); }

CObserversSystem::~CObserversSystem() { log::Trace("Observers system destroying..."); }

void CObserversSystem::Subscribe(IObserver* observer, int event) {
  // A null entry would be taken for a free slot and upset the free-slot count.
  if (!observer) return;
  if (event == 0) {
    // A newly global observer leaves its event lists, or Notify would reach it through both. One
    // that was already global has no event entries to drop.
    if (_global.Add(observer)) RemoveFromEventLists(observer);
    return;
  }
  // The global entry already covers this event.
  if (_global.Contains(observer)) return;
  _lists[event].Add(observer);
}

void CObserversSystem::Unsubscribe(IObserver* observer, int event) {
  if (!observer) return;
  if (event == 0) {
    // Event 0 drops every subscription; the event lists need a search only when the observer was
    // not global.
    if (!_global.Remove(observer)) RemoveFromEventLists(observer);
    return;
  }
  // A global observer cannot give up a single event; it stays global.
  if (_global.Contains(observer)) return;
  const auto found = _lists.find(event);
  if (found != _lists.end()) found->second.Remove(observer);
}

void CObserversSystem::Notify(int event, core::variant value1, core::variant value2) {
  // Global observers hear the event first. The lookup follows, so a list that one of them creates
  // inside OnNotify is still found.
  _global.Notify(event, value1, value2);
  // Event 0 never gets a list of its own, so it reaches only the global observers.
  const auto found = _lists.find(event);
  if (found != _lists.end()) found->second.Notify(event, value1, value2);
}

void CObserversSystem::Notify(int event, core::variant value1) { Notify(event, std::move(value1), kEmpty); }

void CObserversSystem::Notify(int event) { Notify(event, kEmpty, kEmpty); }

core::singleton_ptr<IObservers> CObserversSystem::GetObservers() { return {this, AliveFlag()}; }

const ObserverList* CObserversSystem::FindList(int event) const {
  const auto found = _lists.find(event);
  return found == _lists.end() ? nullptr : &found->second;
}

void CObserversSystem::RemoveFromEventLists(IObserver* observer) {
  for (auto& entry : _lists) entry.second.Remove(observer);
}

core::singleton_ptr<IObserversProvider> CreateObserversSystem() {
  return core::singleton<CObserversSystem>::Create<IObserversProvider>();
}

}  // namespace zant::engine_impl
