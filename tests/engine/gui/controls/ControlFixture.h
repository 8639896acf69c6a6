// The world the control tests stand on: the recording log, loose files in memory (PNG
// textures made in code and resource scripts), the real graphics device on the recording
// back end, scripted input, the real texture, sprite and GUI kinds caches, a fake locale,
// the recording media, fake particles, the real controls registry and a receiver that
// writes every event it hears as "<event>:<control id>".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/CGuiDialog.h"
#include "gui/IGuiEventReceiver.h"
#include "resources/caches/impl/CGuiCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "support/FakeEngineReceivers.h"
#include "support/FakeLocale.h"
#include "support/FakeParticles.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/ScriptedInput.h"

namespace zant::engine_impl {
class IControlsProvider;
}

namespace zant::test {

class RecordingControlReceiver : public IGuiEventReceiver {
public:
  void OnDialogClick(CGuiDialog*) override { heard.push_back("dialog_click"); }
  void OnMouseEnter(AWidget* w) override { Note("enter", w); }
  void OnMouseLeave(AWidget* w) override { Note("leave", w); }
  void OnMouseHold(AWidget* w) override { Note("hold", w); }
  void OnPress(AWidget* w) override { Note("press", w); }
  void OnRelease(AWidget* w) override { Note("release", w); }
  void OnClick(AWidget* w) override { Note("click", w); }
  void OnLock(AWidget* w) override { Note("lock", w); }
  void OnUnlock(AWidget* w) override { Note("unlock", w); }
  void OnButtonDown(AWidget* w, int button) override { Note("button_down" + std::to_string(button), w); }
  void OnButtonUp(AWidget* w, int button) override { Note("button_up" + std::to_string(button), w); }
  void OnButtonClick(AWidget* w, int button) override { Note("button_click" + std::to_string(button), w); }
  void OnTextRejected(CGuiTextEdit* w) override;
  void OnTextChanged(CGuiTextEdit* w) override;
  void OnTextDone(CGuiTextEdit* w) override;
  void OnValueChanged(CGuiTrackBar* w) override;
  void OnCheckChanged(CGuiCheckBox* w) override;
  void OnSelectionChanged(CGuiButtonGroup* w, unsigned key, const std::string& caption) override;

  std::vector<std::string> Take() { return std::exchange(heard, {}); }
  std::vector<std::string> heard;

private:
  void Note(const std::string& what, AWidget* w) { heard.push_back(what + ":" + w->GetId()); }
};

// Flat colours of the fixture's textures (ARGB).
inline constexpr uint32_t kFixtureBlue = 0xFF0000FFu;
inline constexpr uint32_t kFixtureGreen = 0xFF00FF00u;
inline constexpr uint32_t kFixtureRed = 0xFFFF0000u;

class ControlTest : public ::testing::Test {
protected:
  ControlTest();
  ~ControlTest() override;

  // A PNG of one colour.
  void AddPng(const std::string& name, int width, int height, uint32_t argb);
  // A resource script loaded into the texture and sprite caches.
  void LoadGraphics(const std::string& body);
  // A GUI kinds script loaded into the kinds cache.
  void LoadKinds(const std::string& body);
  // A dialog covering the screen, opened, over `controls` (Control elements), reporting
  // to `receiver`.
  std::shared_ptr<CGuiDialog> MakeDialog(const std::string& controls);
  // One control from its element, through the registry.
  template <class T>
  std::shared_ptr<T> Make(const std::string& control) {
    dialog = MakeDialog(control);
    return dialog->GetChildCount() == 0 ? nullptr : std::dynamic_pointer_cast<T>(dialog->GetChild(0));
  }
  // One input step and one update at the pointer position; a button 0 (left) or 1 held.
  void Frame(int x, int y, float dt = 0.01f);
  void Press(int button) { input.Hold(button, true); }
  void Release(int button) { input.Hold(button, false); }
  std::vector<std::string> Warnings() { return log->Lines("Warning"); }
  std::vector<std::string> Traces() { return log->Lines("Trace"); }

  ScopedRecordingLog log;
  ScopedMemoryFileSystem files;
  ScopedHeadlessGraphics graphics;
  ScriptedInput input;
  bool alive = true;
  resources_impl::CXmlCache xml{true};
  resources_impl::CTextureCache textures{nullptr, false, {&xml, &alive}};
  resources_impl::CSpriteCache sprites{nullptr, false, 60.0f, {&xml, &alive}, {}, {&textures, &alive}};
  resources_impl::CGuiCache kinds{nullptr, {&xml, &alive}, {&textures, &alive}};
  FakeLocale locale;
  ScopedReceivers receivers;
  CallList particle_calls;
  FakeParticles particles{particle_calls};
  RecordingControlReceiver receiver;
  std::shared_ptr<CGuiDialog> dialog;

private:
  core::singleton_ptr<engine_impl::IControlsProvider> _controls;
  int _scripts = 0;
};

}  // namespace zant::test
