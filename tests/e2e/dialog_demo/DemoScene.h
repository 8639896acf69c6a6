// The dialog demo's scene: a background sprite and one extended dialog from the demo's
// layout, a panel sprite with two SWATCH controls, a reversible opening transition and a
// hint for swatch A. It says what happens on stdout, one line each: opening, closing,
// reversed, opened, closed, result N, hint A shown, hint A closing.
#pragma once

#include <memory>
#include <string>

#include "gui/AScene.h"
#include "gui/CGuiDialogEx.h"

namespace zant {
class CSprite;
}

namespace zant::demo {

class CSwatchControl;

// One line on stdout, flushed.
void Say(const std::string& line);

class DemoDialog : public CGuiDialogEx {
public:
  explicit DemoDialog(const CXmlNode& node);
  ~DemoDialog() override;

  using CGuiDialogEx::OnMouseLeave;

  // The extended Open and Close, saying what they started.
  void RequestOpen();
  void RequestClose();

  void DoRender() override;
  void OnOpened() override;
  void OnClosed() override;
  void OnClick(AWidget* control) override;
  void OnMouseLeave(AWidget* control) override;
  void OnHintShown(const std::string& control_id, std::shared_ptr<CGuiDialogEx> hint) override;

private:
  std::unique_ptr<CSprite> _panel;
  // While a request completes the other transition first: its OnOpened is not news.
  bool _turning = false;
};

class DemoScene : public AScene {
public:
  static constexpr const char* kLayout = "dialog.xml";

  DemoScene();
  ~DemoScene() override;

  // The places and colours a test needs, one line each.
  void PrintPlaces() const;
  DemoDialog& Dialog() { return *_dialog; }

protected:
  bool DoLoad() override;
  void DoUnload() override;
  void DoRender() override;

private:
  std::unique_ptr<CSprite> _background;
  std::shared_ptr<DemoDialog> _dialog;
  std::shared_ptr<CSwatchControl> _swatch_a;
  std::shared_ptr<CSwatchControl> _swatch_b;
  std::string _hint_place;
};

}  // namespace zant::demo
