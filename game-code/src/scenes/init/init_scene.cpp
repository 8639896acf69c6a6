/*
 * Drives the start-up from the frame update: the first update only lets the empty bar be drawn,
 * each following one runs a single step, and once the steps are used up the updates count the hold
 * time until the scene finishes. Loading builds the dialog and finds the bar, and starting resets
 * the counters that Update moves through. The bar is optional throughout, so a missing layout does
 * not stop the steps.
 */
#include "scenes/init/init_scene.h"

#include "IGameInit.h"
#include "gui/CGuiDialog.h"
#include "gui/controls/CGuiProgressBar.h"
#include "kernel/IKeyboard.h"
#include "kernel/IMouse.h"
#include "kernel/Keys.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/IXmlCache.h"
#include "resources/resources.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

using namespace zant;

CInitScene::CInitScene(IGameInit& init) : AScene("Init"), _init(init) {}

CInitScene::~CInitScene() = default;

bool CInitScene::DoLoad() {
  const xml_file_ptr file = resources::xml.IsAlive() ? resources::xml->GetFile(kLayout) : xml_file_ptr();
  const CXmlNode root = file ? file->GetNode("/*") : CXmlNode();
  _theme.Load(root.GetNode("SoundTheme"));
  const CXmlNode element = root.GetNode("Dialogs/Init");
  if (!element.IsValid()) {
    // The steps still run; only the bar is missing.
    log::Warning("Init: the layout %s has no Dialogs/Init; the start-up runs without its progress bar.", kLayout);
    return true;
  }
  _hold_time = element.GetAttributeFloat("hold_time", 0.0f);
  _dialog = std::make_shared<CGuiDialog>(element, nullptr, Opened);
  AddChild(_dialog);
  _bar = _dialog->FindWidgetLogged<CGuiProgressBar>("ID_PROGRESS");
  return true;
}

void CInitScene::DoUnload() {
  if (_dialog) _dialog->DetachFromParent();
  _dialog.reset();
  _bar.reset();
}

void CInitScene::DoStart() {
  // Asked once; a later start reuses the count but runs the steps again from 0.
  if (_count < 0) _count = _init.GetInitStepCount();
  _next_step = 0;
  _shown = false;
  _holding = false;
  _held = 0.0f;
  if (_bar) {
    // The bar shows the index of the last step run: with 5 steps the range is 0..4 and step 4
    // fills it. One step or none gives 0..1, so the range is never empty.
    _bar->SetRange(0.0f, static_cast<float>(_count > 1 ? _count - 1 : 1));
    _bar->SetValue(0.0f, false);
  }
  _theme.Play();
}

void CInitScene::DoStop() { _theme.Stop(); }

bool CInitScene::Update(float dt) {
  const bool running = AScene::Update(dt);
  if (!running) return false;
  _theme.Update();
  // The first update comes with the switch, before any frame: the empty bar is shown once
  // before the heavy steps begin.
  if (!_shown) {
    _shown = true;
    return true;
  }
  if (_next_step < _count) {
    const int step = _next_step++;
    _init.InitStep(step);
    if (_bar) _bar->SetValue(static_cast<float>(step), false);
    _holding = _next_step >= _count;
    return true;
  }
  // Reached from the update after the last step, so the last bar value gets its frame even with a
  // hold time of 0.
  if (HoldEnded(dt)) {
    _theme.Stop();
    Finish(0);
    return false;
  }
  return true;
}

bool CInitScene::HoldEnded(float dt) {
  _held += dt;
  if (_held >= _hold_time) return true;
  // Not any key: Alt+Return switches the window mode and must not end the hold.
  const bool key = kernel::keyboard.IsAlive() &&
                   (kernel::keyboard->IsKeyPressed(keys::kEscape) || kernel::keyboard->IsKeyPressed(keys::kSpace));
  const bool click = kernel::mouse.IsAlive() && kernel::mouse->IsButtonPressed(0);
  return key || click;
}
