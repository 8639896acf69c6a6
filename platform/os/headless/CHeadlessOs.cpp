#include "platform/os/headless/CHeadlessOs.h"

#include "platform/os/MessageBoxRules.h"

namespace zant::platform {

void CHeadlessOs::ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) {
  _boxes.push_back({icon, caption, text});
  WriteMessageBoxLine(caption, text);
}

}  // namespace zant::platform
