/*
 * Builds a dialog and its background from a layout file and reports on stdout what happens to the
 * dialog, so that a reader of the output can follow it. DoLoad must succeed before places are
 * printed, because printing uses the widgets found there. Requests to open or close print their
 * own line, while the callbacks print the end states; the _turning flag keeps callbacks quiet
 * while a request is still being made.
 */
#include "DemoScene.h"

#include <cstdio>

#include "SwatchControl.h"
#include "kernel/ILog.h"
#include "kernel/ITexture.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/SpriteDesc.h"
#include "resources/resources.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::demo {

namespace {

constexpr float kDemoScreenWidth = 800.0f;
constexpr float kDemoScreenHeight = 600.0f;

// Gives null after logging when the alias is empty or unknown or the sprite cache is gone, so
// callers test the pointer before drawing.
std::unique_ptr<CSprite> DemoSprite(const std::string& alias, float x, float y, float w, float h) {
  if (alias.empty() || !resources::sprites.IsAlive() || !resources::sprites->HasSprite(alias)) {
    log::Error("Dialog demo: no sprite '%s'.", alias.c_str());
    return nullptr;
  }
  return std::make_unique<CSprite>(resources::sprites->GetSprite(alias.c_str()), x, y, w, h, 0.0f);
}

// "R G B" of the sprite's first texel.
std::string DemoSpriteColour(const std::string& alias) {
  if (!resources::sprites.IsAlive() || !resources::sprites->HasSprite(alias)) return "0 0 0";
  const texture_ptr texture = resources::sprites->GetSprite(alias.c_str()).quad.texture;
  if (!texture) return "0 0 0";
  const auto* pixels = static_cast<const uint32_t*>(texture->Lock(true));
  if (!pixels) return "0 0 0";
  // The texel is copied out before Unlock, since the locked pointer is not to be used afterwards.
  // 0xFF336699 gives "51 102 153"; the alpha byte is dropped.
  const uint32_t argb = pixels[0];
  texture->Unlock();
  return std::to_string(argb >> 16 & 0xFF) + " " + std::to_string(argb >> 8 & 0xFF) + " " + std::to_string(argb & 0xFF);
}

// Left, top, width and height, with fractions cut off toward zero: 12.9 prints as 12.
std::string DemoPlace(const AWidget& widget) {
  return std::to_string(static_cast<int>(widget.GetX())) + " " + std::to_string(static_cast<int>(widget.GetY())) + " " +
         std::to_string(static_cast<int>(widget.GetWidth())) + " " +
         std::to_string(static_cast<int>(widget.GetHeight()));
}

}  // namespace

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Flushed per line, so a reader on a pipe gets it at once and not when the buffer fills.
  std::fflush(stdout);
}

DemoDialog::DemoDialog(const CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {
  _panel = DemoSprite(node.GetAttribute("panel"), GetX(), GetY(), GetWidth(), GetHeight());
}

DemoDialog::~DemoDialog() = default;

void DemoDialog::RequestOpen() {
  // Read before Open() changes the state; it tells a close turned back midway ("reversed") from a
  // fresh start ("opening").
  const bool was_closing = IsClosing();
  _turning = true;
  Open();
  _turning = false;
  if (!IsOpening()) return;
  Say(was_closing ? "reversed" : "opening");
}

void DemoDialog::RequestClose() {
  const bool was_opening = IsOpening();
  _turning = true;
  Close();
  _turning = false;
  // Nothing is printed when Close() did not leave the dialog closing.
  if (!IsClosing()) return;
  Say(was_opening ? "reversed" : "closing");
}

void DemoDialog::DoRender() {
  if (_panel) _panel->Render();
}

void DemoDialog::OnOpened() {
  if (!_turning) Say("opened");
}

void DemoDialog::OnClosed() {
  if (!_turning) Say("closed");
  if (GetResult() != 0) {
    Say("result " + std::to_string(GetResult()));
    // Cleared once printed, or the next close would report the same result again.
    SetResult(0);
  }
}

void DemoDialog::OnClick(AWidget* control) {
  if (!control || control->GetId() != "B") return;
  // Set before the close is requested, so OnClosed finds it and prints "result 2".
  SetResult(2);
  RequestClose();
}

void DemoDialog::OnMouseLeave(AWidget* control) {
  const std::shared_ptr<CGuiDialogEx> hint = GetHinter().GetHint();
  // Sampled before the base class handles the leave, which may change the hint's state; a hint
  // already closing is not announced again.
  const bool showing = hint && hint->IsVisible() && !hint->IsClosing();
  CGuiDialogEx::OnMouseLeave(control);
  if (showing && control) Say("hint " + control->GetId() + " closing");
}

void DemoDialog::OnHintShown(const std::string& control_id, std::shared_ptr<CGuiDialogEx> /*hint*/) {
  Say("hint " + control_id + " shown");
}

DemoScene::DemoScene() : AScene("dialog_demo") {}

DemoScene::~DemoScene() = default;

bool DemoScene::DoLoad() {
  const CXmlFile layout(kLayout, false);
  const CXmlNode dialog = layout.GetNode("/Layout/Dialog");
  const CXmlNode scene = layout.GetNode("/Layout");
  if (!dialog.IsValid()) {
    log::Error("Dialog demo: '%s' has no Layout/Dialog element.", kLayout);
    return false;
  }
  _background = DemoSprite(scene.GetAttribute("background"), 0.0f, 0.0f, kDemoScreenWidth, kDemoScreenHeight);
  _dialog = std::make_shared<DemoDialog>(dialog);
  AddChild(_dialog);
  // The layout must hold them: a missing one ends the run.
  _swatch_a = _dialog->GetWidget<CSwatchControl>("A");
  _swatch_b = _dialog->GetWidget<CSwatchControl>("B");
  const CXmlNode hint = dialog.GetNode("Hint");
  const CXmlNode hint_panel = hint.GetNode("Control");
  // Kept as text for PrintPlaces: left, top, width, height, then the panel's colour. Absent
  // numbers count as 0.
  _hint_place = std::to_string(hint.GetAttributeInt("left", 0)) + " " + std::to_string(hint.GetAttributeInt("top", 0)) +
                " " + std::to_string(hint.GetAttributeInt("width", 0)) + " " +
                std::to_string(hint.GetAttributeInt("height", 0)) + " " +
                DemoSpriteColour(hint_panel.GetAttribute("sprite"));
  // A missing background fails the load; a missing dialog panel does not, and is merely not drawn.
  return _background != nullptr;
}

void DemoScene::DoUnload() {
  RemoveAllChildren();
  // These pointers share ownership of the widgets, so removing the children alone would not free
  // them.
  _swatch_a.reset();
  _swatch_b.reset();
  _dialog.reset();
  _background.reset();
}

void DemoScene::DoRender() {
  if (_background) _background->Render();
}

// Call between a successful DoLoad and DoUnload: the dialog and swatches are dereferenced
// untested.
void DemoScene::PrintPlaces() const {
  const CXmlFile layout(kLayout, false);
  const CXmlNode scene = layout.GetNode("/Layout");
  const CXmlNode dialog = scene.GetNode("Dialog");
  Say("background " + DemoSpriteColour(scene.GetAttribute("background")));
  Say("dialog " + DemoPlace(*_dialog) + " " + DemoSpriteColour(dialog.GetAttribute("panel")));
  Say("swatch A " + DemoPlace(*_swatch_a));
  Say("swatch B " + DemoPlace(*_swatch_b));
  Say("hint A " + _hint_place);
}

}  // namespace zant::demo
