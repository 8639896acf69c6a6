// A callable that can be compared: a plain function, or a member function bound to an
// object. Lists of callbacks need "remove the first equal entry", which std::function
// cannot offer.
#pragma once

namespace zant::core {

template <class Signature>
class delegate;

template <class R, class... Args>
class delegate<R(Args...)> {
public:
  using function = R (*)(Args...);

  constexpr delegate() = default;
  constexpr delegate(function f) : _function(f) {}  // NOLINT: implicit, as a function pointer converts

  // delegate<bool()>::bind<&CGame::OnClose>(game)
  template <auto Member, class T>
  static delegate bind(T* object) {
    delegate result;
    result._object = object;
    result._stub = &CallMember<T, Member>;
    return result;
  }

  R operator()(Args... args) const {
    if (_stub) return _stub(_object, args...);
    return _function(args...);
  }

  explicit operator bool() const { return _stub != nullptr || _function != nullptr; }

  friend bool operator==(const delegate& a, const delegate& b) {
    return a._function == b._function && a._stub == b._stub && a._object == b._object;
  }
  friend bool operator!=(const delegate& a, const delegate& b) { return !(a == b); }

private:
  template <class T, auto Member>
  static R CallMember(void* object, Args... args) {
    return (static_cast<T*>(object)->*Member)(args...);
  }

  function _function = nullptr;
  void* _object = nullptr;
  R (*_stub)(void*, Args...) = nullptr;
};

}  // namespace zant::core
