// A paged information card opened beside a point of the screen, showing the page named
// after a thing (or its numbered variant). Any button but the left one hides it.
#pragma once

#include <memory>
#include <string>

#include "core/vec2.h"
#include "gui/CGuiDialogEx.h"

namespace zant {
class AWidgetContainer;
class CGuiPageControl;
}  // namespace zant

class CInfoDialog : public zant::CGuiDialogEx {
public:
  explicit CInfoDialog(const zant::CXmlNode& node);
  ~CInfoDialog() override;

  // "NAME_INDEX" when it exists, else "NAME"; the current page either way.
  std::shared_ptr<zant::AWidgetContainer> SelectPage(const std::string& name, int index = -1);
  void ShowAt(const std::string& name, const zant::core::vec2& anchor, int index);
  void ShowAtCurrentPosition(const std::string& name, int index);
  void Hide();

  const zant::core::vec2& GetOffset() const { return _offset; }

  void OnButtonDown(zant::AWidget* control, int button) override;

private:
  std::shared_ptr<zant::CGuiPageControl> _pages;
  zant::core::vec2 _offset;
};
