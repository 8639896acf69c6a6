// A cursor that notes the calls a case watches (the custom-cursor switch, hiding and
// showing, restoring the default) and forwards every call to the real cursor, which keeps
// counting shows. A case publishes it through engine::cursor.Set and puts the old slot back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/singleton_ptr.h"
#include "systems/ICursor.h"

namespace zant::test {

class NotingCursor : public ICursor {
public:
  NotingCursor(ICursor& real, std::vector<std::string>& calls) : _real(real), _calls(calls) {}

  void SetCursor(const CursorDesc& desc) override { _real.SetCursor(desc); }
  void SetCursor(const std::string& alias) override { _real.SetCursor(alias); }
  void SetDefaultCursor(const CursorDesc& desc) override { _real.SetDefaultCursor(desc); }
  void SetDefaultCursor(const std::string& alias) override { _real.SetDefaultCursor(alias); }
  void SwitchDefaultCursor(const CursorDesc& desc) override { _real.SwitchDefaultCursor(desc); }
  void SwitchDefaultCursor(const std::string& alias) override { _real.SwitchDefaultCursor(alias); }
  void RestoreDefaultCursor() override;
  void AttachEmitter(std::shared_ptr<AEmitter> emitter, int mode, const core::vec2& offset) override {
    _real.AttachEmitter(std::move(emitter), mode, offset);
  }
  // "SetCustomCursorEnabled(true|false)".
  void SetCustomCursorEnabled(bool enabled) override;
  bool IsCustomCursorEnabled() const override { return _real.IsCustomCursorEnabled(); }
  void Hide() override;
  void Show() override;
  bool IsShown() const override { return _real.IsShown(); }
  const CursorDesc& GetCursorDesc() const override { return _real.GetCursorDesc(); }
  const CursorDesc& GetDefaultCursorDesc() const override { return _real.GetDefaultCursorDesc(); }
  std::shared_ptr<CSprite> GetSprite() const override { return _real.GetSprite(); }
  std::shared_ptr<AEmitter> GetEmitter() const override { return _real.GetEmitter(); }
  int GetSystemCursor() const override { return _real.GetSystemCursor(); }
  std::shared_ptr<AEmitter> GetAttachedEmitter() const override { return _real.GetAttachedEmitter(); }

private:
  ICursor& _real;
  std::vector<std::string>& _calls;
};

// Publishes a NotingCursor over the engine's cursor for its lifetime.
class ScopedNotingCursor {
public:
  explicit ScopedNotingCursor(std::vector<std::string>& calls);
  ~ScopedNotingCursor();
  ScopedNotingCursor(const ScopedNotingCursor&) = delete;
  ScopedNotingCursor& operator=(const ScopedNotingCursor&) = delete;

private:
  std::unique_ptr<NotingCursor> _cursor;
  core::singleton_ptr<ICursor> _old;
  bool _alive = true;
};

}  // namespace zant::test
