// The hint dialogs of a dialog's controls: one Hint element per control id (a direct
// child of the dialog's element, itself a complete dialog description), shown as a new
// extended dialog when a control reports that the pointer rests on it. At most one hint
// exists: showing another drops the current one at once. A closed hint is dropped at the
// next Update. The hinter keeps no timer; the delay is the control's hold delay. The
// element handles keep their document alive. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "gui/IRenderable.h"
#include "gui/IUpdatable.h"
#include "xml/CXmlNode.h"

namespace zant {

class CGuiDialogEx;
class IGuiHintListener;

class CGuiHinter : public IRenderable, public IUpdatable {
public:
  explicit CGuiHinter(const CXmlNode& dialog_node);
  ~CGuiHinter() override;
  CGuiHinter(const CGuiHinter&) = delete;
  CGuiHinter& operator=(const CGuiHinter&) = delete;

  // The direct Hint children in document order; the first of equal control ids wins, a
  // missing id is stored as "".
  void Load(const CXmlNode& dialog_node);
  // Not owned.
  void SetListener(IGuiHintListener* listener) { _listener = listener; }
  // Nothing for an id without a hint.
  void ShowHint(const std::string& control_id);
  const std::shared_ptr<CGuiDialogEx>& GetHint() const { return _hint; }
  bool HasHintFor(const std::string& control_id) const { return _hints.count(control_id) != 0; }

  // True without a hint or once a closed one is dropped; else the hint's own answer.
  bool Update(float dt) override;
  void Render() override;

private:
  IGuiHintListener* _listener = nullptr;
  std::map<std::string, CXmlNode> _hints;
  std::shared_ptr<CGuiDialogEx> _hint;
};

}  // namespace zant
