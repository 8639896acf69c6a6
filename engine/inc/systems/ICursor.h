// The mouse cursor (engine::cursor): a drawn cursor of a sprite and an emitter that
// follow the mouse, or a system cursor; a default and a current one, an emitter the
// game may attach, and a show counter. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "core/vec2.h"
#include "systems/CursorDesc.h"

namespace zant {

class AEmitter;
class CSprite;

// attached emitter modes
namespace attach_mode {
inline constexpr int ONTOP = 1;    // drawn over the cursor
inline constexpr int REPLACE = 2;  // hides the cursor while attached
}  // namespace attach_mode

class ICursor {
public:
  virtual void SetCursor(const CursorDesc& desc) = 0;
  virtual void SetCursor(const std::string& alias) = 0;
  virtual void SetDefaultCursor(const CursorDesc& desc) = 0;
  virtual void SetDefaultCursor(const std::string& alias) = 0;
  virtual void SwitchDefaultCursor(const CursorDesc& desc) = 0;
  virtual void SwitchDefaultCursor(const std::string& alias) = 0;
  virtual void RestoreDefaultCursor() = 0;
  // An empty pointer detaches.
  virtual void AttachEmitter(std::shared_ptr<AEmitter> emitter, int mode, const core::vec2& offset) = 0;
  virtual void SetCustomCursorEnabled(bool enabled) = 0;
  virtual bool IsCustomCursorEnabled() const = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual bool IsShown() const = 0;
  virtual const CursorDesc& GetCursorDesc() const = 0;
  virtual const CursorDesc& GetDefaultCursorDesc() const = 0;
  virtual std::shared_ptr<CSprite> GetSprite() const = 0;
  virtual std::shared_ptr<AEmitter> GetEmitter() const = 0;
  virtual int GetSystemCursor() const = 0;
  virtual std::shared_ptr<AEmitter> GetAttachedEmitter() const = 0;
  virtual ~ICursor() = default;
};

}  // namespace zant
