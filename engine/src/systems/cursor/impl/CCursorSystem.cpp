/*
 * Keeps one current cursor, either drawn as a sprite and an emitter or left to an OS shape, and
 * follows the mouse with it. SetCursor builds the drawn objects from a description, Update moves
 * and animates them, and Render draws them together with an optional attached emitter. The OS
 * cursor is steered on two separate paths: ApplySystemCursor picks its shape,
 * UpdateOsCursorVisibility shows or hides it. Calls that alter the picture report it to
 * core::picture, because the frame loop may skip drawing while the picture's version stands still.
 */
#include "systems/cursor/impl/CCursorSystem.h"

#include <utility>

#include "core/picture.h"
#include "kernel/IInputInternal.h"
#include "kernel/IMouse.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "platform/Backends.h"
#include "resources/ICursorCache.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "systems/IParticles.h"
#include "systems/engine.h"

namespace zant::engine_impl {

namespace {

constexpr int kAnimated = cursor_flags::ANIMATE | cursor_flags::ANIMATEIDLE;

// Null and invisible objects are skipped here, so Render can pass its pointers unchecked.
template <class T>
void Draw(const std::shared_ptr<T>& object) {
  if (object && object->IsVisible()) object->Render();
}

}  // namespace

CCursorSystem::CCursorSystem(const CursorSystemDesc& desc, std::unique_ptr<platform::IPlatformCursor> os_cursor)
    : _custom_enabled(desc.custom_cursor), _os_cursor(std::move(os_cursor)) {
  log::Trace("Cursor system creating...");
  if (kernel::window_internal.IsAlive()) {
    kernel::window_internal->SetCallback(window_callback_set_cursor,
                                         WindowCallback::bind<&CCursorSystem::OnSetCursor>(this));
    _callback_set = true;
  }
  // A constructor that throws gets no destructor call, so the handler below has to take back the
  // registration itself.
  try {
    if (kernel::input_internal.IsAlive()) kernel::input_internal->BeginFrame();
    UpdateOsCursorVisibility();
    SetDefaultCursor(desc.default_cursor);
    RestoreDefaultCursor();
  } catch (...) {
    // The window must not call back into an object that was never made.
    if (_callback_set && kernel::window_internal.IsAlive())
      kernel::window_internal->OffCallback(window_callback_set_cursor,
                                           WindowCallback::bind<&CCursorSystem::OnSetCursor>(this));
    throw;
  }
}

CCursorSystem::~CCursorSystem() {
  log::Trace("Cursor system destroying...");
  if (_callback_set && kernel::window_internal.IsAlive())
    kernel::window_internal->OffCallback(window_callback_set_cursor,
                                         WindowCallback::bind<&CCursorSystem::OnSetCursor>(this));
  _attached = nullptr;
  _emitter = nullptr;
  _sprite = nullptr;
}

// --- Descriptions

const CursorDesc& CCursorSystem::CachedDesc(const std::string& alias) {
  // Static, because the caller receives a reference that must outlive this call.
  static const CursorDesc kArrow;
  if (!resources::cursors.IsAlive()) return kArrow;
  return resources::cursors->GetCursor(alias);
}

void CCursorSystem::SetCursor(const CursorDesc& desc) {
  core::picture::Changed();
  _current_desc = desc;
  _sprite = nullptr;
  if (!_current_desc.sprite.empty() && resources::sprites.IsAlive()) {
    const SpriteDesc& sprite = resources::sprites->GetSprite(_current_desc.sprite);
    _sprite = std::make_shared<CSprite>(sprite, _position.x, _position.y, 0.0f, 0.0f, 0.0f);
    if (_current_desc.sprite_mode & kAnimated) _sprite->PlayAnimation();
  }
  _emitter = nullptr;
  if (!_current_desc.emitter.empty() && engine::particles.IsAlive()) {
    _emitter = engine::particles->CreateEmitter(_current_desc.emitter, 0.0f, 0.0f, true);
    if (_emitter) _emitter->Move(_position + _current_desc.emitter_offset);
  }
  // Also reached when a sprite or emitter was named but its system is not alive. The nested call
  // ends because a default-built description must name a system cursor; with NONE there it would
  // recurse without end.
  if (!_sprite && !_emitter && _current_desc.system == system_cursor::NONE) {
    log::Warning("Cursor set failed: no cursor data in desc, base default cursor is used instead.");
    SetCursor(CursorDesc());
    return;
  }
  // Last, since the shape depends on whether a sprite or an emitter now exists.
  ApplySystemCursor();
}

void CCursorSystem::SetCursor(const std::string& alias) { SetCursor(CachedDesc(alias)); }

// Only stores the description; the cursor on screen stays until RestoreDefaultCursor.
void CCursorSystem::SetDefaultCursor(const CursorDesc& desc) { _default_desc = desc; }

void CCursorSystem::SetDefaultCursor(const std::string& alias) { SetDefaultCursor(CachedDesc(alias)); }

void CCursorSystem::SwitchDefaultCursor(const CursorDesc& desc) {
  SetDefaultCursor(desc);
  RestoreDefaultCursor();
}

void CCursorSystem::SwitchDefaultCursor(const std::string& alias) {
  SetDefaultCursor(alias);
  RestoreDefaultCursor();
}

void CCursorSystem::RestoreDefaultCursor() { SetCursor(_default_desc); }

// A null emitter detaches the old one. The mode's ONTOP bit sets the drawing order, and REPLACE
// suppresses the cursor's own sprite and emitter; the OS cursor's visibility follows at the next
// Update.
void CCursorSystem::AttachEmitter(std::shared_ptr<AEmitter> emitter, int mode, const core::vec2& offset) {
  core::picture::Changed();
  _attached = std::move(emitter);
  _attached_mode = mode;
  _attached_offset = offset;
  if (_attached) _attached->SetPosition(_position + _attached_offset);
}

void CCursorSystem::SetCustomCursorEnabled(bool enabled) {
  core::picture::Changed();
  if (enabled == _custom_enabled) return;
  _custom_enabled = enabled;
  if (enabled && _sprite && (_current_desc.sprite_mode & kAnimated)) {
    _sprite->Rewind();
    _sprite->PlayAnimation();
  }
  ApplySystemCursor();
}

// --- The OS cursor

bool CCursorSystem::IsMouseInWindow() { return kernel::mouse.IsAlive() && kernel::mouse->IsInWindow(); }

bool CCursorSystem::OnSetCursor() {
  ApplySystemCursor();
  return false;
}

// The OS image is blanked only while a drawn cursor is enabled, exists and the mouse is inside the
// window; otherwise the description's own shape is set.
void CCursorSystem::ApplySystemCursor() {
  if (!_os_cursor) return;
  if (_custom_enabled && (_sprite || _emitter) && IsMouseInWindow())
    _os_cursor->SetCursorShape(platform::kCursorShapeNone);
  else
    _os_cursor->SetCursorShape(_current_desc.system);
}

// Calls are counted, and the cursor is hidden below zero: two calls from 0 give -2, so two Show
// calls are needed. After an extra Show the count is 1, and one Hide leaves it at 0, still shown.
void CCursorSystem::Hide() {
  core::picture::Changed();
  --_show_count;
  UpdateOsCursorVisibility();
}

void CCursorSystem::Show() {
  core::picture::Changed();
  ++_show_count;
  UpdateOsCursorVisibility();
}

// Hiding applies only inside the window; outside it the OS cursor is wanted whatever the count.
// The last state is remembered so that ShowCursor is called on changes alone.
void CCursorSystem::UpdateOsCursorVisibility() {
  const bool wanted = !(IsMouseInWindow() && (_show_count < 0 || IsReplacedByAttached()));
  if (wanted == _os_cursor_visible) return;
  _os_cursor_visible = wanted;
  if (_os_cursor) _os_cursor->ShowCursor(wanted);
}

// --- A frame

bool CCursorSystem::Update(float dt) {
  // Kept before the new reading, so UpdateSprite can tell whether the mouse moved.
  const core::vec2 old_position = _position;
  if (kernel::mouse.IsAlive()) _position = kernel::mouse->GetPosition();
  if (IsDrawn()) {
    if (_sprite) UpdateSprite(dt, old_position);
    if (_emitter) {
      const core::vec2 at = _position + _current_desc.emitter_offset;
      if (_current_desc.emitter_mode & cursor_flags::MOVEASWHOLE)
        _emitter->Move(at);
      else
        _emitter->SetPosition(at);
      _emitter->Update(dt);
    }
  }
  // Runs even when the cursor itself is not drawn.
  if (_attached) {
    _attached->SetPosition(_position + _attached_offset);
    _attached->Update(dt);
  }
  // Repeated each frame because the mouse can enter or leave the window without any call to this
  // class.
  UpdateOsCursorVisibility();
  return true;
}

// With ANIMATEIDLE a move stops the animation, and stillness restarts it after ani_pause. For a
// pause of 0.5 and steps of 0.2 the sum runs 0.2, 0.4, 0.6, so the third still frame plays it
// again.
void CCursorSystem::UpdateSprite(float dt, const core::vec2& old_position) {
  _sprite->SetPosition(_position);
  const bool moved = (_current_desc.sprite_mode & cursor_flags::ANIMATEIDLE) && _position != old_position;
  if (moved) {
    // The pause counts time without movement, so a move during it starts it again.
    _pause_time = 0.0f;
    if (_sprite->IsAnimationPlaying()) _sprite->Stop();
  } else if (!_sprite->IsAnimationPlaying()) {
    _pause_time += dt;
    if (_pause_time >= _current_desc.ani_pause) {
      _pause_time = 0.0f;
      _sprite->PlayAnimation();
    }
  }
  _sprite->Update(dt);
}

// Draws from bottom to top: attached emitter, own emitter, sprite, with ONTOP moving either
// emitter above the sprite. A hidden cursor, a mouse outside or an inactive window draws nothing,
// the attached emitter included.
void CCursorSystem::Render() {
  if (_show_count < 0 || !IsMouseInWindow()) return;
  if (!kernel::window.IsAlive() || !kernel::window->IsActive()) return;
  const bool attached_on_top = (_attached_mode & attach_mode::ONTOP) != 0;
  if (!attached_on_top) Draw(_attached);
  if (IsDrawn() && !IsReplacedByAttached()) {
    const bool emitter_on_top = (_current_desc.emitter_mode & cursor_flags::ONTOP) != 0;
    if (!emitter_on_top) Draw(_emitter);
    Draw(_sprite);
    if (emitter_on_top) Draw(_emitter);
  }
  if (attached_on_top) Draw(_attached);
}

// --- Creation

core::singleton_ptr<ICursorProvider> CreateCursorSystem(const CursorSystemDesc& desc) {
  // Any backend other than Headless gets the real OS cursor.
  const platform::Backend backend =
      desc.backend == Backend::Headless ? platform::Backend::Headless : platform::Backend::Real;
  return CreateCursorSystem(desc, platform::CreateCursor(backend));
}

core::singleton_ptr<ICursorProvider> CreateCursorSystem(const CursorSystemDesc& desc,
                                                        std::unique_ptr<platform::IPlatformCursor> os_cursor) {
  return core::singleton<CCursorSystem>::Create<ICursorProvider>(desc, std::move(os_cursor));
}

}  // namespace zant::engine_impl
