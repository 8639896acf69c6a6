// The base of every control a layout builds through the controls registry: a widget that
// reports to an event receiver (none: no reports) and hit-tests its graphic object down
// to a texel alpha threshold. Main thread only.
#pragma once

#include <string>

#include "core/noncopyable.h"
#include "gui/AWidget.h"

namespace zant {

class CXmlNode;
class IGuiEventReceiver;

class CGuiControl : public AWidget, public core::noncopyable {
public:
  // The widget attributes of `node` (opened unless `visible` is false), then
  // `mouse_transparency` (0).
  CGuiControl(const CXmlNode& node, IGuiEventReceiver* receiver, int keyboard_mode, int mouse_mode);
  // The code form: opened, no attributes.
  CGuiControl(int keyboard_mode, int mouse_mode, IGuiEventReceiver* receiver = nullptr, int mouse_transparency = 0);
  ~CGuiControl() override;

  // Called first by the destructor, where no derived override can be reached any more;
  // nothing overrides it.
  virtual void OnDestroy() {}

  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void OnMouseHold() override;
  bool GetHitBox(core::rect&) override { return false; }

  // The receiver's OnButtonDown / OnButtonUp with this control.
  void ReportButtonDown(int button);
  void ReportButtonUp(int button);
  // A picture control's mouse (image, video): the release is always reported, the click
  // only while the point under the mouse still hits the control.
  void ReportLeftRelease();
  void ReportRightRelease();

  IGuiEventReceiver* GetReceiver() const { return _receiver; }
  // 0: the box (or outline) only; 1..255: the texel under the point needs that alpha;
  // 256: never hit.
  int GetMouseTransparency() const { return _mouse_transparency; }
  void SetMouseTransparency(int threshold) { _mouse_transparency = threshold; }

protected:
  IGuiEventReceiver* _receiver;
  int _mouse_transparency = 0;
};

// The tag alone, or `tag name="value"` when the node is given and its attribute is not
// empty; the form of every control's Describe.
std::string DescribeControl(const char* tag, const char* attribute, const CXmlNode* node);

}  // namespace zant
