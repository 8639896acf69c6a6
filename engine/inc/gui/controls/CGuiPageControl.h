// PAGECONTROL: several pages, each a dialog of the layout, of which exactly one is
// current. The pages are not drawn here: they live beside the page control in its own
// container, and the page control opens the current page and closes the others. It
// takes neither keyboard nor mouse and is never hit.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {

class CGuiDialog;

class CGuiPageControl : public CGuiControl, public GuiControlCreator<CGuiPageControl> {
public:
  // One page per `Page` child, moved by `pages_offset`; no page is fatal.
  CGuiPageControl(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiPageControl() override;

  // A negative, out-of-range or current index changes nothing. While the page control
  // is opened the old page closes and the new one opens.
  void SetPage(int index);
  // An unknown id changes nothing.
  void SetPage(const std::string& id);
  void NextPage(bool wrap);
  void PrevPage(bool wrap);
  // -1 for an unknown id; of two pages with one id, the later.
  int GetPageIndex(const std::string& id) const;
  int GetPageCount() const { return static_cast<int>(_pages.size()); }
  int GetCurrentPageIndex() const { return _current_index; }
  const std::shared_ptr<CGuiDialog>& GetCurrentPage() const { return _current; }
  // Empty out of range or for an unknown id.
  std::shared_ptr<CGuiDialog> GetPage(int index) const;
  std::shared_ptr<CGuiDialog> GetPage(const std::string& id) const;

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  void OnAttached() override;
  void OnDetached() override;
  void DoOpen() override;
  void DoClose() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnModalChanged() override;
  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  std::vector<std::shared_ptr<CGuiDialog>> _pages;
  std::map<std::string, int> _page_index;
  std::shared_ptr<CGuiDialog> _current;
  int _current_index = -1;
};

}  // namespace zant
