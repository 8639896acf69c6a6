// A widget container built from one layout element: its attributes give the rectangle,
// order and flags, its direct Control children become controls through engine::controls,
// and its direct Hint children give hint dialogs for those controls. Its controls (and
// its own clicks) report to the outer receiver given at construction, or else to the
// dialog itself. The dialog keeps an integer result its owner reads when it closes.
//
// Lookups of children, for the dialogs and scenes built on this class: where a missing
// child is logged and the dialog goes on, use FindWidgetLogged; where nothing is said
// about a missing child, FindWidget; where the result is used unchecked, GetWidget (its
// failure is the fatal report that ends the run).
//
// The widget hooks OnMouseEnter(), OnMouseLeave(), OnMouseHold() and the receiver's
// operations of the same names taking the control are both in scope: override the one
// you mean, and keep the other visible with `using CGuiDialog::OnMouseLeave;` (the build
// warns of a hidden overload). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "gui/AResultable.h"
#include "gui/AWidgetContainer.h"
#include "gui/CGuiHinter.h"
#include "gui/IGuiEventReceiver.h"
#include "gui/IGuiHintListener.h"

namespace zant {

class CXmlNode;

class CGuiDialog : public AWidgetContainer, public AResultable, public IGuiEventReceiver, public IGuiHintListener {
public:
  // Starts closed unless the element's `visible` attribute or `state` opens it.
  CGuiDialog(const CXmlNode& node, IGuiEventReceiver* outer_receiver, OpenState state);
  ~CGuiDialog() override;

  using AWidget::OnMouseEnter;
  using AWidget::OnMouseHold;
  using AWidget::OnMouseLeave;
  using IGuiEventReceiver::OnMouseEnter;
  using IGuiEventReceiver::OnMouseHold;
  using IGuiEventReceiver::OnMouseLeave;

  // False for an invalid node. Unregistered control types are skipped.
  bool LoadControls(const CXmlNode& node);
  void RemoveAllControls();
  bool AreControlsLoaded() const { return _controls_loaded; }
  IGuiEventReceiver* GetOuterReceiver() const { return _outer_receiver; }
  CGuiHinter& GetHinter() { return _hinter; }

  // The container's, then the hinter's even while closed; answers the container's.
  bool Update(float dt) override;
  // The container's, then the hint over it.
  void Render() override;

  void OnLeftUp() override;
  void OnRightUp() override;
  bool DoUpdate(float /*dt*/) override { return true; }
  void DoRender() override {}

  // Receiver role: a resting pointer shows the control's hint, leaving closes it.
  void OnMouseHold(AWidget* control) override;
  void OnMouseLeave(AWidget* control) override;

  void OnHintShown(const std::string& /*control_id*/, std::shared_ptr<CGuiDialogEx> /*hint*/) override {}
  void OnHintUpdate(std::shared_ptr<CGuiDialogEx> /*hint*/, float /*dt*/) override {}

protected:
  // The outer receiver, or the dialog's own receiver role.
  IGuiEventReceiver* Receiver() { return _outer_receiver ? _outer_receiver : this; }

private:
  bool _controls_loaded = false;
  IGuiEventReceiver* _outer_receiver;
  CGuiHinter _hinter;
};

}  // namespace zant
