// What the dialog, hinter and scene tests share: a graphics double that writes the view
// transforms into a journal as "apply" or "restore" (and fails on a non-finite value), the
// frame loop double, and the controls registry with the demo's SWATCH and a PROBE control
// that writes "children" when drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/singleton_ptr.h"
#include "gui/AWidget.h"
#include "support/FakeLoop.h"
#include "support/RecordingLog.h"
#include "support/ViewRecordingGraphics.h"

namespace zant::engine_impl {
class IControlsProvider;
}

namespace zant::test {

class JournalGraphics : public ViewRecordingGraphics {
public:
  void SetViewTransform(float cx, float cy, float ox, float oy, float angle, float fx, float fy) override {
    ViewRecordingGraphics::SetViewTransform(cx, cy, ox, oy, angle, fx, fy);
    if (journal) journal->push_back(IsRestore(calls.back()) ? "restore" : "apply");
  }
  std::vector<std::string>* journal = nullptr;
};

// Draws nothing; notes "children" in the shared journal when drawn.
class ProbeControl : public AWidget {
public:
  ProbeControl(const CXmlNode& node, std::vector<std::string>* journal);
  bool DoUpdate(float) override { return true; }
  void DoRender() override;

private:
  std::vector<std::string>* _journal;
};

// The registry published as engine::controls with PROBE and SWATCH registered; the
// graphics double as kernel::graphics (unless the test publishes its own device); the
// loop double as engine::loop.
class DialogWorld {
public:
  explicit DialogWorld(bool publish_graphics = true);
  ~DialogWorld();
  DialogWorld(const DialogWorld&) = delete;
  DialogWorld& operator=(const DialogWorld&) = delete;

  ScopedRecordingLog log;
  JournalGraphics graphics;
  ScopedFakeLoop loop;
  std::vector<std::string> journal;

private:
  bool _alive = true;
  bool _graphics_published;
  core::singleton_ptr<engine_impl::IControlsProvider> _controls;
};

}  // namespace zant::test
