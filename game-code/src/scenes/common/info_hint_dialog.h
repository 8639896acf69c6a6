// A plain hint: a page of hint text and up to three answers (2 ok, 4 publish, 5 get
// games). The registry fills its reward labels; the owning scene opens and closes it.
#pragma once

#include "gui/CGuiDialogEx.h"

class CInfoHintDialog : public zant::CGuiDialogEx {
public:
  explicit CInfoHintDialog(const zant::CXmlNode& node);
  ~CInfoHintDialog() override;

  void SetPage(int page);

  void OnClick(zant::AWidget* control) override;
};
