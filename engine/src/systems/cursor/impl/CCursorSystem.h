// The cursor system: a drawn cursor (a sprite and an emitter following the mouse) or a
// system cursor, by descriptions of the cursor cache (resources::cursors). While a drawn
// cursor stands in inside the window the system cursor has no image.
#pragma once

#include <memory>
#include <string>

#include "core/singleton.h"
#include "core/vec2.h"
#include "platform/window/IPlatformCursor.h"
#include "systems/CursorDesc.h"
#include "systems/CursorSystemDesc.h"
#include "systems/ICursor.h"
#include "systems/ICursorInternal.h"
#include "systems/cursor/ICursorProvider.h"

namespace zant::engine_impl {

class CCursorSystem : public ICursor,
                      public ICursorInternal,
                      public core::singleton_provider<CCursorSystem, ICursorProvider>,
                      public core::singleton<CCursorSystem> {
public:
  CCursorSystem(const CursorSystemDesc& desc, std::unique_ptr<platform::IPlatformCursor> os_cursor);
  ~CCursorSystem() override;

  // ICursor
  void SetCursor(const CursorDesc& desc) override;
  void SetCursor(const std::string& alias) override;
  void SetDefaultCursor(const CursorDesc& desc) override;
  void SetDefaultCursor(const std::string& alias) override;
  void SwitchDefaultCursor(const CursorDesc& desc) override;
  void SwitchDefaultCursor(const std::string& alias) override;
  void RestoreDefaultCursor() override;
  void AttachEmitter(std::shared_ptr<AEmitter> emitter, int mode, const core::vec2& offset) override;
  void SetCustomCursorEnabled(bool enabled) override;
  bool IsCustomCursorEnabled() const override { return _custom_enabled; }
  void Hide() override;
  void Show() override;
  bool IsShown() const override { return _show_count >= 0; }
  const CursorDesc& GetCursorDesc() const override { return _current_desc; }
  const CursorDesc& GetDefaultCursorDesc() const override { return _default_desc; }
  std::shared_ptr<CSprite> GetSprite() const override { return _sprite; }
  std::shared_ptr<AEmitter> GetEmitter() const override { return _emitter; }
  int GetSystemCursor() const override { return _current_desc.system; }
  std::shared_ptr<AEmitter> GetAttachedEmitter() const override { return _attached; }

  // ICursorInternal
  bool Update(float dt) override;
  void Render() override;
  void ApplySystemCursor() override;

  // ICursorProvider
  core::singleton_ptr<ICursor> GetCursor() override { return {this, AliveFlag()}; }
  core::singleton_ptr<ICursorInternal> GetCursorInternal() override { return {this, AliveFlag()}; }

private:
  // The window's set-cursor callback; false keeps the window from putting its own back.
  bool OnSetCursor();
  static const CursorDesc& CachedDesc(const std::string& alias);
  static bool IsMouseInWindow();
  // The drawn cursor shows: switched on, or no system cursor stands for it.
  bool IsDrawn() const { return _custom_enabled || _current_desc.system == system_cursor::NONE; }
  bool IsReplacedByAttached() const { return _attached && (_attached_mode & attach_mode::REPLACE) != 0; }
  void UpdateOsCursorVisibility();
  void UpdateSprite(float dt, const core::vec2& old_position);

  CursorDesc _default_desc;
  CursorDesc _current_desc;
  bool _custom_enabled;
  std::shared_ptr<CSprite> _sprite;
  std::shared_ptr<AEmitter> _emitter;
  std::shared_ptr<AEmitter> _attached;
  int _attached_mode = 0;
  core::vec2 _attached_offset;
  int _show_count = 0;
  bool _os_cursor_visible = true;
  core::vec2 _position;
  float _pause_time = 0.0f;
  std::unique_ptr<platform::IPlatformCursor> _os_cursor;
  bool _callback_set = false;
};

// Creates the cursor system over the real OS cursor; the empty value when no object
// could be made.
core::singleton_ptr<ICursorProvider> CreateCursorSystem(const CursorSystemDesc& desc);
// Over the given OS cursor (tests, tools).
core::singleton_ptr<ICursorProvider> CreateCursorSystem(const CursorSystemDesc& desc,
                                                        std::unique_ptr<platform::IPlatformCursor> os_cursor);

}  // namespace zant::engine_impl
