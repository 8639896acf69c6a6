/*
 * Links each control id to a web address read from the layout, and fades a highlight image as the
 * pointer enters or leaves a game button. The constructor fills the address map and OnClick looks
 * ids up in it. Both hover handlers go through FadeHover, which pairs ID_GAME_<k> with
 * ID_HOVER_<k>.
 */
#include "scenes/common/more_games_page_dialog.h"

#include <memory>

#include "effects/CMouseInOutEffect.h"
#include "gui/controls/CGuiImage.h"
#include "objects/CSprite.h"
#include "os/IOsRun.h"
#include "os/os.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

constexpr float kHoverFadeSeconds = 0.5f;

std::string HoverImageId(int k) { return "ID_HOVER_" + std::to_string(k); }

// k of ID_GAME_<k>, else 0.
int GameButtonIndex(const std::string& id) {
  // The whole id must match, so ID_GAME_7 gives 0 like any unrelated control.
  for (int k = 1; k <= CMoreGamesPageDialog::kGames; ++k) {
    if (id == "ID_GAME_" + std::to_string(k)) return k;
  }
  return 0;
}

}  // namespace

CMoreGamesPageDialog::CMoreGamesPageDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : CGuiDialogEx(node, receiver, Closed) {
  const zant::CXmlNodeList controls = node.GetNodes("Control");
  for (unsigned i = 0; i < controls.GetCount(); ++i) {
    const zant::CXmlNode control = controls.GetNode(i);
    const std::string url = control.GetAttribute("url");
    // A control without an address gets no entry, so clicking it opens nothing.
    if (!url.empty()) _urls[control.GetAttribute("id")] = url;
  }
}

CMoreGamesPageDialog::~CMoreGamesPageDialog() = default;

void CMoreGamesPageDialog::DoOpen() {
  for (int k = 1; k <= kGames; ++k) {
    // Transparency 1 is fully clear, so a highlight still showing from an earlier visit is hidden.
    if (const auto hover = FindWidget<zant::CGuiImage>(HoverImageId(k))) hover->SetTransparency(1.0f);
  }
}

void CMoreGamesPageDialog::OnMouseEnter(zant::AWidget* control) { FadeHover(control, true); }

void CMoreGamesPageDialog::OnMouseLeave(zant::AWidget* control) {
  FadeHover(control, false);
  CGuiDialogEx::OnMouseLeave(control);
}

void CMoreGamesPageDialog::FadeHover(zant::AWidget* control, bool fade_in) {
  if (!control) return;
  const int k = GameButtonIndex(control->GetId());
  if (k == 0) return;
  const auto hover = FindWidget<zant::CGuiImage>(HoverImageId(k));
  if (!hover) return;
  // Read before the running fade is removed: if the pointer leaves when the highlight is at 0.5,
  // the fade out begins at 0.5 instead of jumping. Removing the old effects keeps two fades from
  // driving one image.
  const float start = hover->GetTransparency();
  if (const auto& sprite = hover->GetSprite()) sprite->RemoveAllEffects(false);
  hover->AddEffect(std::make_shared<CMouseInOutEffect>(start, fade_in, kHoverFadeSeconds));
}

void CMoreGamesPageDialog::OnClick(zant::AWidget* control) {
  if (!control) return;
  const auto found = _urls.find(control->GetId());
  if (found != _urls.end() && zant::os::run.IsAlive()) zant::os::run->OpenUrl(found->second);
}
