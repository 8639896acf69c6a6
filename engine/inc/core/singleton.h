// Process-wide singletons. Every kernel part, the resource caches provider and every
// engine system is one: created once by its start-up step, destroyed once by the
// matching teardown, never re-created. A class T derives from its interfaces, from
// singleton_provider<T, Manager> (which answers the manager's ISingleton slots) and
// from singleton<T>.
#pragma once

#include <new>
#include <utility>

#include "core/noncopyable.h"
#include "core/singleton_ptr.h"

namespace zant::core {

class ISingleton {
public:
  virtual const bool* GetAliveFlag() const = 0;
  // Deletes the instance, then clears the alive flag and the instance pointer.
  virtual void Destroy() = 0;
  virtual ~ISingleton() = default;
};

class singleton_common {};

template <class T>
class singleton : public singleton_common, private noncopyable {
public:
  static T* Instance() { return _instance; }
  static const bool* AliveFlag() { return &_alive; }
  static bool IsAlive() { return _alive; }

  // Constructs T and answers its manager interface; the empty value when no object
  // could be made (any instance still held is then destroyed).
  template <class Manager, class... Args>
  static singleton_ptr<Manager> Create(Args&&... args) {
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (object) {
      _alive = true;
    } else {
      delete _instance;
      _alive = false;
    }
    _instance = object;
    if (!object) return {};
    return singleton_ptr<Manager>(static_cast<Manager*>(object), &_alive);
  }

  static void DestroyInstance() {
    // The alive flag stays true while the destructor runs, so it may still log.
    delete _instance;
    _alive = false;
    _instance = nullptr;
  }

  virtual ~singleton() = default;

protected:
  singleton() = default;

private:
  static inline T* _instance = nullptr;
  static inline bool _alive = false;
};

// Answers a manager's ISingleton slots for the singleton class T.
template <class T, class Manager>
class singleton_provider : public Manager {
public:
  const bool* GetAliveFlag() const override { return singleton<T>::AliveFlag(); }
  void Destroy() override { singleton<T>::DestroyInstance(); }
};

}  // namespace zant::core
