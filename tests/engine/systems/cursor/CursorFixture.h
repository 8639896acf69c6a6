// The cursor system over the world of CursorFakes and the real input on the fake
// platform devices, all published through the kernel, resources and engine accessors for
// one test. The pointer is moved and taken out of the window through the fake OS, and
// Frame() polls the input as the frame loop does.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CursorFakes.h"
#include "core/singleton_ptr.h"
#include "kernel/input/IInputManager.h"
#include "platform/window/headless/CRecordingCursor.h"
#include "support/FakeClocks.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"
#include "systems/CursorSystemDesc.h"
#include "systems/cursor/impl/CCursorSystem.h"

namespace zant::test {

class CursorFixture : public ::testing::Test {
protected:
  CursorFixture();
  ~CursorFixture() override;

  // Makes the system; os_cursor then records its calls.
  engine_impl::CCursorSystem& Make(const CursorSystemDesc& desc);
  engine_impl::CCursorSystem& Make(const std::string& default_alias, bool custom) {
    CursorSystemDesc desc;
    desc.default_cursor = default_alias;
    desc.custom_cursor = custom;
    return Make(desc);
  }
  void Destroy();

  void MoveTo(int x, int y) { _os->cursor = {x, y}; }
  void SetInside(bool inside) { _os->cursor_inside = inside; }
  // Polls the devices, as the frame loop does first in a frame.
  void Frame();
  // A frame of the cursor: poll, Update(dt), Render().
  void Step(float dt = 0.016f);
  // The calls since the last Take, and forgets them.
  CallList Take();
  // A 16×16 sprite in the sprite cache; with frames, an animation of four 0.1 s frames.
  void AddSprite(const std::string& alias, bool animated = false);
  static CursorDesc Desc(const std::string& sprite, const std::string& emitter, int system, int sprite_mode = 0,
                         int emitter_mode = 0);

  ScopedRecordingLog log;
  CallList calls;
  CursorWindow window{calls};
  SpriteRecordingGraphics graphics{calls};
  FakeParticles particles{calls};
  FakeSpriteCache sprites;
  FakeCursorCache cursors;
  platform::CRecordingCursor* os_cursor = nullptr;
  engine_impl::CCursorSystem* cursor = nullptr;

private:
  ScopedOsServices _os;
  FakeClocks _clocks;
  bool _alive = true;
  core::singleton_ptr<kernel_impl::IInputManager> _input;
  std::unique_ptr<CountingInput> _counting;
  core::singleton_ptr<engine_impl::ICursorProvider> _provider;
};

}  // namespace zant::test
