// A dialog whose opening and closing are a fade of a black full-screen layer it owns:
// it opens by clearing the black and closes by fading back to it. The fader's speed
// decides how long both take.
#pragma once

#include <memory>

#include "gui/CGuiDialog.h"

class CScreenFader;

class CTopFadeDialog : public zant::CGuiDialog {
public:
  CTopFadeDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~CTopFadeDialog() override;

  const std::shared_ptr<CScreenFader>& GetFader() const { return _fader; }

protected:
  bool BeginOpening() override;
  bool BeginClosing() override;
  bool DoUpdate(float dt) override;

private:
  std::shared_ptr<CScreenFader> _fader;
};
