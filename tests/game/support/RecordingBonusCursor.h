// A drawn cursor as the engine's, for the bonus tests: every SetCursor of an alias with a
// picture makes a new 32 x 32 sprite, its hot spot at its centre, placed at the pointer;
// the default cursor has none. Calls are recorded as "set ALIAS" and "default".
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "objects/CSprite.h"
#include "systems/ICursor.h"

namespace zant::test {

class RecordingBonusCursor final : public ICursor {
public:
  void SetCursor(const CursorDesc&) override {}
  void SetCursor(const std::string& alias) override {
    calls.push_back("set " + alias);
    sprite.reset();
    if (!picture_every_alias && !pictured.count(alias)) return;
    sprite =
        std::make_shared<CSprite>(texture_ptr(), core::rect(0, 0, 32, 32), pointer.x, pointer.y, 32.0f, 32.0f, 0.0f);
    sprite->SetHotSpot(16.0f, 16.0f);
  }
  void SetDefaultCursor(const CursorDesc&) override {}
  void SetDefaultCursor(const std::string&) override {}
  void SwitchDefaultCursor(const CursorDesc&) override {}
  void SwitchDefaultCursor(const std::string&) override {}
  void RestoreDefaultCursor() override {
    calls.push_back("default");
    sprite.reset();
  }
  void AttachEmitter(std::shared_ptr<AEmitter>, int, const core::vec2&) override {}
  void SetCustomCursorEnabled(bool) override {}
  bool IsCustomCursorEnabled() const override { return true; }
  void Hide() override {}
  void Show() override {}
  bool IsShown() const override { return true; }
  const CursorDesc& GetCursorDesc() const override { return _desc; }
  const CursorDesc& GetDefaultCursorDesc() const override { return _desc; }
  std::shared_ptr<CSprite> GetSprite() const override { return sprite; }
  std::shared_ptr<AEmitter> GetEmitter() const override { return sprite ? emitter : nullptr; }
  int GetSystemCursor() const override { return 0; }
  std::shared_ptr<AEmitter> GetAttachedEmitter() const override { return nullptr; }

  std::set<std::string> pictured = {"bonus_hammer", "bonus_bomb", "bonus_chariot"};
  bool picture_every_alias = false;
  std::shared_ptr<CSprite> sprite;
  // Shown with every pictured cursor when set.
  std::shared_ptr<AEmitter> emitter;
  core::vec2 pointer;
  std::vector<std::string> calls;

private:
  CursorDesc _desc;
};

}  // namespace zant::test
