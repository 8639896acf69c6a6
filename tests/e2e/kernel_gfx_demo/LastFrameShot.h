// A runnable that passes every step to the demo's own and saves the picture presented on
// the demo's last frame (its --screenshot FILE).
#pragma once

#include <functional>
#include <string>

#include "PassThroughRunnable.h"

namespace zant::demo {

class LastFrameShot final : public PassThroughRunnable {
public:
  // is_last answers whether the frame about to render is the demo's last; an empty path
  // saves nothing.
  LastFrameShot(IRunnable& inner, std::function<bool()> is_last, std::string path);

  bool Update(float dt) override;
  void Render() override;

  // A shot was asked for and could not be saved.
  bool Failed() const { return _armed && !_saved; }

private:
  std::function<bool()> _is_last;
  std::string _path;
  bool _armed = false;
  bool _saved = false;
};

}  // namespace zant::demo
