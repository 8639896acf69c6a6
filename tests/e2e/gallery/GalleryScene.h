// The gallery's scene: the root dialog of the layout (tab bar and page control) and the
// dialog that key D opens, with the scene as the receiver of every control. It reads the
// gallery's keys in its input step, keeps the gallery's game values, rebuilds the layout
// when the language changes (labels fetch their texts only when alias or style change),
// lets radio buttons go as game code does (a chosen radio is released only by code),
// and prints the event, bounds and ready lines. The pages added to the gallery from outside
// are dialogs of the scene beside the root: while one shows, the page control is closed.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BoundsLines.h"
#include "Gallery.h"
#include "core/rect.h"
#include "gui/AScene.h"
#include "gui/IGuiEventReceiver.h"

namespace zant {
class AGuiBaseButton;
class CGuiButtonGroup;
class CGuiCheckBox;
class CGuiDialog;
class CGuiDialogEx;
class CGuiTextEdit;
class CGuiTrackBar;
class CLabelTypingEffect;
class CXmlNode;
}  // namespace zant

namespace zant::gallery {

class GalleryPage;

class GalleryScene final : public AScene, public IGuiEventReceiver {
public:
  explicit GalleryScene(const GalleryConfig& config);
  ~GalleryScene() override;

  using AWidget::OnMouseEnter;
  using AWidget::OnMouseHold;
  using AWidget::OnMouseLeave;

  bool ShowPage(const std::string& name);
  // Makes the language current; labels built afterwards show it.
  bool SelectLanguage(const std::string& code);
  // Selects the language and rebuilds the layout on the same page.
  bool SetLanguage(const std::string& code);
  void OpenPopup();
  void ClosePopup();
  // Ends what the gallery started outside its widgets: music, value refreshes.
  void TearDown();
  bool IsLastFrame() const { return _config.frames != 0 && _updates == _config.frames; }

  void ProcessInput(float dt) override;
  bool Update(float dt) override;

  void OnDialogClick(CGuiDialog* dialog) override;
  void OnMouseEnter(AWidget* control) override { Echo("mouse_enter", control); }
  void OnMouseLeave(AWidget* control) override;
  void OnMouseHold(AWidget* control) override;
  void OnPress(AWidget* control) override { Echo("press", control); }
  void OnRelease(AWidget* control) override { Echo("release", control); }
  void OnClick(AWidget* control) override;
  void OnLock(AWidget* control) override;
  void OnUnlock(AWidget* control) override { Echo("unlock", control); }
  void OnButtonDown(AWidget* control, int button) override { Echo("button_down", control, button); }
  void OnButtonUp(AWidget* control, int button) override { Echo("button_up", control, button); }
  void OnButtonClick(AWidget* control, int button) override { Echo("button_click", control, button); }
  void OnTextRejected(CGuiTextEdit* edit) override;
  void OnTextChanged(CGuiTextEdit* edit) override;
  void OnTextDone(CGuiTextEdit* edit) override;
  void OnValueChanged(CGuiTrackBar* track) override;
  void OnCheckChanged(CGuiCheckBox* check) override;
  void OnSelectionChanged(CGuiButtonGroup* group, unsigned key, const std::string& caption) override;

protected:
  bool DoLoad() override;
  void DoUnload() override;

private:
  struct AddedPage {
    std::shared_ptr<GalleryPage> page;
    std::shared_ptr<CGuiDialog> dialog;  // null when the layout has none
  };

  struct TourStep {
    std::string language;
    std::string page;
  };

  // A control of the root dialog, a page or the popup, by id; with logged, a missing
  // one is logged as the containers log it.
  template <class T>
  std::shared_ptr<T> FindControl(const std::string& id, bool logged = false) const;
  void CreateValues();
  void BuildAddedPages();
  // The added page of that name, or null for an engine page.
  AddedPage* FindAdded(const std::string& name);
  void SetCoins(int coins);
  // What the layout cannot say: fixed progress values, a flip, the counter, the typing.
  void PreparePages();
  void RestartTyping();
  void ReadKeys();
  bool EditHasFocus() const;
  void NextCursor();
  void ReleaseOtherRadios(AGuiBaseButton& chosen);
  void StepTour();
  void WatchPopup();
  void WatchReady();
  void PrintBounds();
  void Echo(const char* event, AWidget* control, int button = -1);
  void EchoLine(const std::string& line);

  GalleryConfig _config;
  std::ostream& _out;
  std::string _page;
  std::string _language;
  std::shared_ptr<CGuiDialog> _root;
  std::shared_ptr<CGuiDialogEx> _popup;
  std::shared_ptr<CLabelTypingEffect> _typing;
  std::vector<AddedPage> _added;
  bool _loading = false;
  unsigned _updates = 0;
  bool _holding = false;
  // Ready: the update in which the page was first seen opened; printed three presents on.
  unsigned _opened_at = 0;
  bool _ready_pending = true;
  int _popup_state = 0;
  demo::BoundsLines _bounds;
  std::vector<TourStep> _tour;
  size_t _tour_at = 0;
  unsigned _tour_wait = 0;
  int _tour_popup = 0;  // 0 not yet opened, 1 opening, 2 closing, 3 done
  int _coins = 0;
  int _count = 0;
  float _count_time = 0.0f;
  size_t _cursor = 0;
};

}  // namespace zant::gallery
