// A graphics double that records every SetViewTransform and SetGlobalAlpha call, in
// order, and fails the running test on a non-finite argument. ScopedViewRecordingGraphics
// publishes one through kernel::graphics while it lives.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "support/StubGraphics.h"

namespace zant::test {

class ViewRecordingGraphics : public StubGraphics {
public:
  struct ViewCall {
    // "view" or "alpha"; a view carries seven values, an alpha one.
    std::string kind;
    std::vector<float> values;
  };

  void SetViewTransform(float cx, float cy, float ox, float oy, float angle, float fx, float fy) override {
    Record("view", {cx, cy, ox, oy, angle, fx, fy});
  }
  void SetGlobalAlpha(float alpha) override {
    Record("alpha", {alpha});
    _alpha = alpha;
  }
  float GetGlobalAlpha() const override { return _alpha; }

  // Every call since the last Take, and forgets them.
  std::vector<ViewCall> Take() {
    std::vector<ViewCall> taken;
    taken.swap(calls);
    return taken;
  }
  // The restore form: a view of seven zeros.
  static bool IsRestore(const ViewCall& call) {
    return call.kind == "view" && call.values == std::vector<float>(7, 0.0f);
  }

  std::vector<ViewCall> calls;

private:
  void Record(const char* kind, std::vector<float> values) {
    for (float value : values) {
      if (!std::isfinite(value)) ADD_FAILURE() << "non-finite argument to " << kind;
    }
    calls.push_back({kind, std::move(values)});
  }

  float _alpha = 1.0f;
};

class ScopedViewRecordingGraphics {
public:
  ScopedViewRecordingGraphics() { kernel::graphics.Set({static_cast<IGraphics*>(&graphics), &_alive}); }
  ~ScopedViewRecordingGraphics() { kernel::graphics.Reset(); }
  ScopedViewRecordingGraphics(const ScopedViewRecordingGraphics&) = delete;
  ScopedViewRecordingGraphics& operator=(const ScopedViewRecordingGraphics&) = delete;

  ViewRecordingGraphics graphics;

private:
  bool _alive = true;
};

}  // namespace zant::test
