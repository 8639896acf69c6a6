// INDICATOR: one game value shown in one of several looks (states) of an indicator kind:
// an icon, a plain or winding number and a progress bar over the value's limits. The
// value's index chooses the state. Once a frame the indicator asks the value what
// changed and refreshes only that; hidden states keep the flags until they are shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "core/vec2.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {

class CGameValue;
class CGuiProgressBar;
class CGuiWinder;
class CLabel;
class CSprite;
struct GuiIndicatorDesc;
struct GuiIndicatorStateDesc;

class CGuiIndicator : public CGuiControl, public GuiControlCreator<CGuiIndicator> {
public:
  class State {
  public:
    // The parts of a defined state at the indicator's position.
    State(const GuiIndicatorStateDesc& desc, float x, float y, int mouse_transparency);
    // An empty state: no parts, never drawn.
    State();
    virtual ~State();

    void Update(CGameValue* value, float dt);
    void Render();
    void MoveBy(const core::vec2& delta);
    bool HitTest(float x, float y, int threshold);
    virtual core::rect GetBounds();
    void AddChanges(int flags) { _changes |= flags; }
    // Shows the final number and bar at once.
    void Finish();

    int GetChanges() const { return _changes; }
    bool IsEmpty() const { return _is_empty; }
    const std::shared_ptr<CSprite>& GetIcon() const { return _icon; }
    const std::shared_ptr<CLabel>& GetLabel() const { return _label; }
    const std::shared_ptr<CGuiWinder>& GetWinder() const { return _winder; }
    const std::shared_ptr<CGuiProgressBar>& GetProgress() const { return _progress; }

  private:
    bool IsHidden() const { return _is_empty && !_visible_when_zero; }

    std::shared_ptr<CSprite> _icon;
    std::shared_ptr<CLabel> _label;
    std::shared_ptr<CGuiWinder> _winder;
    std::shared_ptr<CGuiProgressBar> _progress;
    int _changes = 0;
    bool _visible_when_zero = false;
    bool _is_empty = true;
  };

  // `kind` from the GUI kinds cache, or else the node's State children; `value` names a
  // game value (an unknown name is the values system's fatal error).
  CGuiIndicator(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiIndicator() override;

  void ApplyKind(const GuiIndicatorDesc* kind, const CXmlNode& node);
  // May be empty.
  const std::shared_ptr<State>& GetCurrentState() const { return _current; }
  const std::vector<std::shared_ptr<State>>& GetStates() const { return _states; }

  bool ContainsPoint(float x, float y) override;
  bool OnMoving(float& x, float& y) override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  core::rect GetBounds() override;
  std::string Describe(CXmlNode* node) override;

private:
  CGameValue* _value = nullptr;
  std::vector<std::shared_ptr<State>> _states;
  std::shared_ptr<State> _current;
  unsigned _last_frame = 0;
  bool _index_warned = false;
};

}  // namespace zant
