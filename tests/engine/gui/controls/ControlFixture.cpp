/*
 * Publishes the fixture's caches, locale and particles through the engine's global pointers,
 * creates the controls registry, and takes it all down again in reverse order. Scripts and images
 * are written into the in-memory file system and then loaded by name, so a test fills the caches
 * before it builds a dialog that uses them. Frame then drives that dialog, whose widgets report to
 * the recording receiver.
 */
#include "ControlFixture.h"

#include "gui/controls/CGuiButtonGroup.h"
#include "gui/controls/CGuiCheckBox.h"
#include "gui/controls/CGuiTextEdit.h"
#include "gui/controls/CGuiTrackBar.h"
#include "resources/resources.h"
#include "support/TestImages.h"
#include "support/XmlText.h"
#include "systems/IControls.h"
#include "systems/controls/IControlsProvider.h"
#include "systems/controls/impl/CControlsSystem.h"
#include "systems/engine.h"

namespace zant::test {

void RecordingControlReceiver::OnTextRejected(CGuiTextEdit* w) { Note("text_rejected", w); }
void RecordingControlReceiver::OnTextChanged(CGuiTextEdit* w) { Note("text_changed", w); }
void RecordingControlReceiver::OnTextDone(CGuiTextEdit* w) { Note("text_done", w); }
void RecordingControlReceiver::OnValueChanged(CGuiTrackBar* w) { Note("value_changed", w); }
// The key is logged as a signed number, so a key of 2 with caption "Two" on control G reads
// "selection_changed2,Two:G".
void RecordingControlReceiver::OnSelectionChanged(CGuiButtonGroup* w, unsigned key, const std::string& caption) {
  Note("selection_changed" + std::to_string(static_cast<int>(key)) + "," + caption, w);
}
// The state is read while the event is delivered, so the log shows what a receiver would see at
// that moment.
void RecordingControlReceiver::OnCheckChanged(CGuiCheckBox* w) {
  Note(std::string("check_changed") + (w->IsChecked() ? "1" : "0"), w);
}

ControlTest::ControlTest() {
  resources::textures.Set({static_cast<ITextureCache*>(&textures), &alive});
  resources::sprites.Set({static_cast<ISpriteCache*>(&sprites), &alive});
  resources::gui.Set({static_cast<IGuiCache*>(&kinds), &alive});
  engine::locale.Set({static_cast<ILocale*>(&locale), &alive});
  engine::particles.Set({static_cast<IParticles*>(&particles), &alive});
  _controls = engine_impl::CreateControlsSystem();
  engine::controls.Set(_controls->GetControls());
}

ControlTest::~ControlTest() {
  // The dialog goes first, while the services its widgets may use are still published. Left to
  // member destruction, it would die after all the resets below.
  dialog.reset();
  engine::controls.Reset();
  _controls->Destroy();
  engine::particles.Reset();
  engine::locale.Reset();
  resources::gui.Reset();
  resources::sprites.Reset();
  resources::textures.Reset();
}

void ControlTest::AddPng(const std::string& name, int width, int height, uint32_t argb) {
  BgraImage image{width, height, {}};
  image.bytes.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < image.bytes.size(); i += 4) {
    // The lowest byte goes first, which gives blue, green, red, alpha: 0xFFFF0000 is stored as 00
    // 00 FF FF.
    image.bytes[i + 0] = static_cast<uint8_t>(argb);
    image.bytes[i + 1] = static_cast<uint8_t>(argb >> 8);
    image.bytes[i + 2] = static_cast<uint8_t>(argb >> 16);
    image.bytes[i + 3] = static_cast<uint8_t>(argb >> 24);
  }
  const std::vector<uint8_t> png = EncodePng(image);
  files->files[name] = std::string(png.begin(), png.end());
}

// Each script under a new name: the XML cache keeps what it parsed by name.
void ControlTest::LoadGraphics(const std::string& body) {
  const std::string name = "graphics" + std::to_string(_scripts++) + ".xml";
  files->files[name] = "<ResourceScript>" + body + "</ResourceScript>";
  // Both caches read the same script, textures first, because the sprite cache is built on the
  // texture cache.
  textures.LoadScript(name.c_str());
  sprites.LoadScript(name.c_str());
}

void ControlTest::LoadKinds(const std::string& body) {
  const std::string name = "controls" + std::to_string(_scripts++) + ".xml";
  files->files[name] = "<ResourceScript>" + body + "</ResourceScript>";
  kinds.LoadScript(name.c_str());
}

std::shared_ptr<CGuiDialog> ControlTest::MakeDialog(const std::string& controls) {
  auto made = std::make_shared<CGuiDialog>(
      XmlRoot(R"(<Dialog id="D" left="0" top="0" width="800" height="600" visible="1">)" + controls + "</Dialog>"),
      &receiver, AWidget::Opened);
  return made;
}

void ControlTest::Frame(int x, int y, float dt) {
  input.MoveTo(x, y);
  input.Frame();
  // Without a dialog the input still advances. With one, it handles the input before it updates,
  // so an update already sees this frame's clicks.
  if (dialog) {
    dialog->ProcessInput(dt);
    dialog->Update(dt);
  }
}

}  // namespace zant::test
