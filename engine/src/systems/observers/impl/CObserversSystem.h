// The observers system: the list of every event's observers and one list per event,
// each created by its event's first subscription and kept until the system goes.
#pragma once

#include <map>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/observers/IObserversProvider.h"
#include "systems/observers/impl/ObserverList.h"

namespace zant::engine_impl {

class CObserversSystem : public IObservers,
                         public core::singleton_provider<CObserversSystem, IObserversProvider>,
                         public core::singleton<CObserversSystem> {
public:
  CObserversSystem();
  ~CObserversSystem() override;

  // IObservers
  void Subscribe(IObserver* observer, int event) override;
  void Unsubscribe(IObserver* observer, int event) override;
  void Notify(int event, core::variant value1, core::variant value2) override;
  void Notify(int event, core::variant value1) override;
  void Notify(int event) override;

  // IObserversProvider
  core::singleton_ptr<IObservers> GetObservers() override;

  // For tests and benchmarks; null when the event has no list.
  const ObserverList& GetGlobalList() const { return _global; }
  const ObserverList* FindList(int event) const;

private:
  void RemoveFromEventLists(IObserver* observer);

  ObserverList _global;
  // std::map keeps each list in place while others are created, which a subscription
  // from inside a list's Notify may do.
  std::map<int, ObserverList> _lists;
};

// Creates the observers system singleton; the empty value when no object could be made.
core::singleton_ptr<IObserversProvider> CreateObserversSystem();

}  // namespace zant::engine_impl
