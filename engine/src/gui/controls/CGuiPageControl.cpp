/*
 * Switches between dialogs so that one page at a time is current. The pages are attached to this
 * control's parent, not to the control itself, so drawing, updating and hit testing do nothing
 * here. SetPage is the single place that changes the page after construction; the other ways of
 * switching go through it. Opening and closing affect the current page, while enabling and
 * modality go to all pages.
 */
#include "gui/controls/CGuiPageControl.h"

#include "core/failure.h"
#include "core/picture.h"
#include "gui/CGuiDialog.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

CGuiPageControl::CGuiPageControl(const CXmlNode& node, IGuiEventReceiver* receiver)
    : CGuiControl(node, receiver, 0, 0) {
  const core::vec2 offset = node.GetAttributeVec2("pages_offset", core::vec2());
  const CXmlNodeList page_nodes = node.GetNodes("Page");
  for (unsigned i = 0; i < page_nodes.GetCount(); ++i) {
    auto page = std::make_shared<CGuiDialog>(page_nodes.GetNode(i), _receiver, AWidget::Opened);
    if (offset.x != 0.0f || offset.y != 0.0f) page->MoveBy(offset);
    page->CloseNow();
    // If two pages share an id, the later one is found by it; the earlier stays reachable by
    // index.
    _page_index[page->GetId()] = static_cast<int>(_pages.size());
    _pages.push_back(std::move(page));
  }
  // At least one page is required, because front() below needs it.
  ZANT_VERIFY(!_pages.empty());
  _current_index = 0;
  _current = _pages.front();
  _current->OpenNow();
  // A parent set during base construction came before the pages existed, so they are attached to
  // it now.
  if (GetParent() != nullptr) OnAttached();
}

CGuiPageControl::~CGuiPageControl() = default;

void CGuiPageControl::SetPage(int index) {
  core::picture::Changed();
  // An unknown id arrives here as -1 and is ignored, as is the page already shown.
  if (index < 0 || index >= GetPageCount() || index == _current_index) return;
  // While the control is not open only the choice is recorded, and DoOpen opens that page later.
  if (IsOpened() && _current) _current->Close();
  _current_index = index;
  _current = _pages[static_cast<size_t>(index)];
  if (IsOpened()) _current->Open();
}

void CGuiPageControl::SetPage(const std::string& id) { SetPage(GetPageIndex(id)); }

void CGuiPageControl::NextPage(bool wrap) {
  const int count = GetPageCount();
  if (count == 0) return;
  // With three pages, going on from index 2 leads to 0 when wrapping and otherwise stays at 2.
  if (_current_index + 1 < count) {
    SetPage(_current_index + 1);
  } else if (wrap) {
    SetPage(0);
  }
}

void CGuiPageControl::PrevPage(bool wrap) {
  const int count = GetPageCount();
  if (count == 0) return;
  if (_current_index > 0) {
    SetPage(_current_index - 1);
  } else if (wrap) {
    SetPage(count - 1);
  }
}

int CGuiPageControl::GetPageIndex(const std::string& id) const {
  const auto found = _page_index.find(id);
  return found == _page_index.end() ? -1 : found->second;
}

std::shared_ptr<CGuiDialog> CGuiPageControl::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return {};
  return _pages[static_cast<size_t>(index)];
}

std::shared_ptr<CGuiDialog> CGuiPageControl::GetPage(const std::string& id) const { return GetPage(GetPageIndex(id)); }

// The pages are not moved along with the control.
bool CGuiPageControl::OnMoving(float& /*x*/, float& /*y*/) { return true; }

bool CGuiPageControl::ContainsPoint(float /*x*/, float /*y*/) { return false; }

void CGuiPageControl::OnAttached() {
  for (const std::shared_ptr<CGuiDialog>& page : _pages) page->SetParent(GetParent());
}

// While the enclosing container removes all its children, it no longer lists the pages;
// it ignores their detaching then.
void CGuiPageControl::OnDetached() {
  for (const std::shared_ptr<CGuiDialog>& page : _pages) page->DetachFromParent();
}

void CGuiPageControl::DoOpen() {
  if (_current) _current->Open();
}

void CGuiPageControl::DoClose() {
  if (_current) _current->Close();
}

void CGuiPageControl::OnEnable() {
  // Hidden pages are included, so a page shown later already has the right state.
  for (const std::shared_ptr<CGuiDialog>& page : _pages) page->Enable();
}

void CGuiPageControl::OnDisable() {
  for (const std::shared_ptr<CGuiDialog>& page : _pages) page->Disable();
}

void CGuiPageControl::OnModalChanged() {
  for (const std::shared_ptr<CGuiDialog>& page : _pages) page->SetModal(IsModal());
}

bool CGuiPageControl::DoUpdate(float /*dt*/) { return false; }

void CGuiPageControl::DoRender() {}

}  // namespace zant
