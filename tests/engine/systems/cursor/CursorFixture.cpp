/*
 * Publishes the fakes through the global accessors, builds the cursor system on request and
 * withdraws everything in reverse order. A test calls Make before Step, which uses the cursor
 * pointer unchecked. Calls pile up in one list until Take empties it.
 */
#include "CursorFixture.h"

#include <utility>

#include "kernel/input/impl/CDx8Input.h"
#include "kernel/kernel.h"
#include "objects/AnimationFlags.h"
#include "platform/input/headless/CFakeInput.h"
#include "resources/resources.h"
#include "systems/engine.h"

namespace zant::test {

CursorFixture::CursorFixture() {
  kernel::window.Set({static_cast<IWindow*>(&window), &_alive});
  kernel::window_internal.Set({static_cast<IWindowInternal*>(&window), &_alive});
  kernel::graphics.Set({static_cast<IGraphics*>(&graphics), &_alive});
  _input = kernel_impl::CreateInputSystem({}, std::make_unique<platform::CFakeInput>());
  // Wraps the real input by reference, so the input has to exist first and is destroyed only after
  // the accessor to this wrapper is reset.
  _counting = std::make_unique<CountingInput>(calls, *_input->GetInputInternal().ptr);
  kernel::input_internal.Set({static_cast<IInputInternal*>(_counting.get()), &_alive});
  kernel::mouse.Set(_input->GetMouse());
  engine::particles.Set({static_cast<IParticles*>(&particles), &_alive});
  resources::sprites.Set({static_cast<ISpriteCache*>(&sprites), &_alive});
  resources::cursors.Set({static_cast<ICursorCache*>(&cursors), &_alive});
  // Drops whatever the set-up logged, so a test sees only its own lines.
  log->Clear();
}

CursorFixture::~CursorFixture() {
  // The cursor system goes first, while the accessors are still published.
  Destroy();
  resources::cursors.Reset();
  resources::sprites.Reset();
  engine::particles.Reset();
  kernel::mouse.Reset();
  kernel::input_internal.Reset();
  _input->Destroy();
  kernel::graphics.Reset();
  kernel::window_internal.Reset();
  kernel::window.Reset();
}

engine_impl::CCursorSystem& CursorFixture::Make(const CursorSystemDesc& desc) {
  auto recording = std::make_unique<platform::CRecordingCursor>();
  // Keeps a raw pointer before ownership moves into the system; Destroy clears it together with
  // the cursor.
  os_cursor = recording.get();
  _provider = engine_impl::CreateCursorSystem(desc, std::move(recording));
  cursor = engine_impl::CCursorSystem::Instance();
  return *cursor;
}

void CursorFixture::Destroy() {
  // Lets a test destroy the system itself: the destructor's second call then does nothing.
  if (!cursor) return;
  _provider->Destroy();
  cursor = nullptr;
  os_cursor = nullptr;
}

// Polls the real input directly, past the counting wrapper, so it adds no "input.BeginFrame" to
// the calls.
void CursorFixture::Frame() { _input->GetInputInternal()->BeginFrame(); }

void CursorFixture::Step(float dt) {
  Frame();
  cursor->Update(dt);
  cursor->Render();
}

CallList CursorFixture::Take() { return std::exchange(calls, {}); }

void CursorFixture::AddSprite(const std::string& alias, bool animated) {
  SpriteDesc desc;
  desc.source_rect = {0.0f, 0.0f, 16.0f, 16.0f};
  if (animated) {
    // Frames lie side by side: i = 3 covers x from 48 to 64.
    for (int i = 0; i < 4; ++i) desc.frames.push_back({{16.0f * i, 0.0f, 16.0f * (i + 1), 16.0f}, {}, 0.1f});
    desc.ani_mode = animation::LOOP;
  }
  sprites.sprites[alias] = desc;
}

CursorDesc CursorFixture::Desc(const std::string& sprite, const std::string& emitter, int system, int sprite_mode,
                               int emitter_mode) {
  CursorDesc desc;
  desc.sprite = sprite;
  desc.emitter = emitter;
  desc.system = system;
  desc.sprite_mode = sprite_mode;
  desc.emitter_mode = emitter_mode;
  return desc;
}

}  // namespace zant::test
