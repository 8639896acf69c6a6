// The small machine every scene drives its screen flows with. A flow step is a handler,
// a member function of the scene called once a frame that walks through numbered
// sub-steps until it finishes; a finished handler leaves a status code that the scene's
// per-frame dispatch reads to choose the next handler. `Running` is the status that means
// a handler runs: 1 in the menu, city, shop and game scenes, 3 in the splash scene.
//
// Plain data and inline operations; the scene touches the fields directly where it must.
// A pointer to member carries its own this-adjustment, so a handler of any base works.
#pragma once

template <class Owner, int Running>
struct BasicSceneStateMachine {
  using Handler = void (Owner::*)();
  static constexpr int kRunning = Running;

  explicit BasicSceneStateMachine(Owner* owner_ = nullptr) : owner(owner_) {}

  int status = 0;
  int saved_status = 0;
  Owner* owner = nullptr;
  Handler handler = nullptr;
  int step = 0;
  bool repeat = false;

  bool IsRunning() const { return status == Running; }

  // Refused while a handler runs: the running one keeps its step and the request is lost.
  void Start(Handler next) {
    if (status == Running) return;
    saved_status = status;
    handler = next;
    step = 0;
    status = Running;
    repeat = true;
  }

  void SetStep(int next) {
    if (status == Running) step = next;
  }

  // The first half of Finish: back to the status saved at the start, with no handler. A
  // handler that chains calls this and then Start with its follower.
  void FinishNoCode() {
    if (status != Running) return;
    handler = nullptr;
    step = 0;
    status = saved_status;
  }

  void Finish(int code) {
    FinishNoCode();
    if (status != Running) status = code;
  }

  void SetStatus(int code) {
    if (status != Running) status = code;
  }

  // Once a frame, as the scene's last act; a handler that finished and started a follower
  // (or was just started) is called again in the same frame.
  void Run() {
    if (status != Running || handler == nullptr || owner == nullptr) return;
    do {
      repeat = false;
      (owner->*handler)();
    } while (handler != nullptr && repeat);
  }
};

template <class Owner>
using SceneStateMachine = BasicSceneStateMachine<Owner, 1>;

// The splash scene's machine, whose running status is 3.
template <class Owner>
using SplashStateMachine = BasicSceneStateMachine<Owner, 3>;
