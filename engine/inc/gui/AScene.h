// The base of a screen of the game: a container the size of the screen that its owner
// loads once, starts when it becomes current and stops when another takes over. A scene
// updates its children and answers true to Update only while running; like any widget it
// takes input, updates and draws only once opened. A derived scene builds its layout in
// DoLoad, releases it in DoUnload, and ends itself with Finish. Main thread only.
#pragma once

#include <string>

#include "gui/AResultable.h"
#include "gui/AWidgetContainer.h"

namespace zant {

class AScene : public AWidgetContainer, public AResultable {
public:
  enum State : int { Unloaded = 0, Loaded = 1, Starting = 2, Running = 3, Stopping = 4 };

  // Sized from kernel::graphics when it is published.
  explicit AScene(const std::string& name);
  ~AScene() override;

  // A loaded or running scene is reloaded and returned to where it was. False while
  // starting or stopping, or when DoLoad fails (the scene is then unloaded).
  bool Load();
  // Only a loaded scene (not a running one).
  void Unload();
  // Ends the scene from its own logic: its next Update answers false.
  void Finish(int result);
  void Start() override;
  // Clears the parameter.
  void Stop() override;

  State GetState() const { return _state; }
  bool IsRunning() const { return _state == Running; }
  bool IsFinished() const { return _finished != 0; }
  // Written by the owner before Start.
  void SetParameter(int parameter) { _parameter = parameter; }
  int GetParameter() const { return _parameter; }

  bool DoUpdate(float /*dt*/) override { return IsRunning(); }
  bool PostUpdate(float /*dt*/) override { return IsRunning(); }
  void DoRender() override {}

protected:
  virtual bool DoLoad() = 0;
  virtual void DoUnload() = 0;
  virtual void OnBeforeReload() {}
  virtual void OnAfterReload() {}
  virtual void DoStart() {}
  virtual void DoStop() {}

  void SetState(State state) { _state = state; }

private:
  int _parameter = 0;
  State _state = Unloaded;
  int _finished = 0;
};

}  // namespace zant
