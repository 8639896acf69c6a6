// Lets the owner of a hinter follow its hint dialogs, for instance to place a hint next
// to a moving element or to fill in its text. Main thread.
#pragma once

#include <memory>
#include <string>

namespace zant {

class CGuiDialogEx;

class IGuiHintListener {
public:
  // A hint dialog was made and opened for the control.
  virtual void OnHintShown(const std::string& control_id, std::shared_ptr<CGuiDialogEx> hint) = 0;
  // Every frame while the hint is not closed, before the hint's own update. It may show
  // another hint.
  virtual void OnHintUpdate(std::shared_ptr<CGuiDialogEx> hint, float dt) = 0;

  virtual ~IGuiHintListener() = default;
};

}  // namespace zant
