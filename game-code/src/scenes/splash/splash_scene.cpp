/*
 * Runs the start-up scene as a state machine with two handlers. DoLoad builds the dialogs from the
 * layout, DoStart starts the machine on SplashHandler and PostUpdate runs it. SplashHandler shows
 * the items one after another, then hands over to InitHandler, which starts the music, sees the
 * start-up steps through and finishes the scene. The machine's step is an item index in the first
 * handler and an InitSubStep in the second.
 */
#include "scenes/splash/splash_scene.h"

#include <algorithm>

#include "IGameInit.h"
#include "kernel/AudioMarkers.h"
#include "kernel/IMusic.h"
#include "kernel/SafeLog.h"
#include "resources/IMusicCache.h"
#include "resources/resources.h"
#include "scenes/splash/init_dialog.h"
#include "scenes/splash/splash_dialog.h"
#include "scenes/splash/splash_times.h"
#include "systems/ICursor.h"
#include "systems/engine.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

using namespace zant;

namespace {

// With an initialisation dialog the order is kInitOpen, kInitWait, and the dialog runs the steps
// itself; without one kInitAllAtOnce comes between them.
enum InitSubStep : int { kInitOpen = 0, kInitAllAtOnce = 1, kInitWait = 2 };

// Outside 0..100 a slide ignores the volume, and -100 would even stop the music.
int ReadMusicVolume(const CXmlNode& music) {
  // A missing volume reads as 0, which keeps the music silent; 150 becomes 100 and -100 becomes 0,
  // each with a warning.
  const int volume = music.GetAttributeInt("volume", 0);
  const int clamped = std::clamp(volume, 0, 100);
  if (clamped != volume) log::Warning("Splash: bad music volume %d; %d used.", volume, clamped);
  return clamped;
}

}  // namespace

CSplashScene::CSplashScene(IGameInit* init) : AScene("Splash"), _machine(this), _init(init) {}

CSplashScene::~CSplashScene() {
  // Called here while the dialogs and the channel still exist and virtual calls still reach this
  // class's overrides; in the base destructor they no longer would.
  Unload();
  _init_dialog.reset();
  _splash_dialog.reset();
  _channel.reset();
}

bool CSplashScene::PostUpdate(float /*dt*/) {
  _machine.Run();
  return IsRunning();
}

bool CSplashScene::DoLoad() {
  // A reload builds the dialogs again rather than stacking a second pair.
  if (_splash_dialog) _splash_dialog->DetachFromParent();
  if (_init_dialog) _init_dialog->DetachFromParent();

  const core::ref_ptr<CXmlFile> file(new CXmlFile(kLayout, false));
  const CXmlNode root = file->GetNode(GetId().c_str());
  const CXmlNode music = root.GetNode("Music");
  // The music cache opens a name that is no alias as a file.
  _music_alias = ReadSplashFile(music, "alias");
  _music_volume = ReadMusicVolume(music);
  _music_fade_time = ReadSplashTime(music, "fade_time", 0.0f, true);

  _splash_dialog = std::make_shared<CSplashDialog>(root.GetNode("SplashDialog"), nullptr);
  _splash_dialog->SetParent(this);
  // InitHandler picks its path by this pointer, so a dialog from an earlier load must not survive
  // a layout that has no InitDialog.
  _init_dialog.reset();
  const CXmlNode init = root.GetNode("InitDialog");
  if (init.IsValid()) {
    _init_dialog = std::make_shared<CInitDialog>(init, _init, nullptr);
    _init_dialog->SetParent(this);
  }
  return true;
}

void CSplashScene::DoStart() {
  if (engine::cursor.IsAlive()) {
    // Remembered before it is switched off; InitHandler puts it back once the items are over.
    _saved_custom_cursor = engine::cursor->IsCustomCursorEnabled();
    engine::cursor->SetCustomCursorEnabled(false);
  }
  _phase = 1;
  _machine.Start(&CSplashScene::SplashHandler);
}

void CSplashScene::DoStop() {
  // Faded, not stopped: the menu holds the channel too and lets it go once it is silent.
  if (_channel) _channel->Slide(_music_fade_time, 0, zant::kAudioKeepPan, zant::kAudioKeepSpeed);
}

void CSplashScene::SplashHandler() {
  _phase = 0;
  if (_splash_dialog && _splash_dialog->IsVisible()) return;
  // The step moves on as soon as an item is shown, and the visibility test above holds the next
  // one back until the dialog has closed. With two items, steps 0 and 1 show them and step 2 hands
  // over. An item that could not open is passed over on the next run.
  const int n = _machine.step;
  if (_splash_dialog && n < _splash_dialog->GetSplashCount()) {
    _splash_dialog->ShowSplash(n);
    _machine.SetStep(n + 1);
    return;
  }
  // Start asks for another run, so the start-up's first sub-step comes in this frame.
  _machine.FinishNoCode();
  _machine.Start(&CSplashScene::InitHandler);
}

void CSplashScene::InitHandler() {
  switch (_machine.step) {
    case kInitOpen:
      if (const music_ptr music =
              resources::musics.IsAlive() ? resources::musics->GetMusic(_music_alias) : music_ptr()) {
        _channel = music->Play(0, false, false);
        _channel->Slide(_music_fade_time, _music_volume, zant::kAudioKeepPan, zant::kAudioKeepSpeed);
      }
      if (engine::cursor.IsAlive()) {
        // The player's cursor kind comes back now, but the cursor stays hidden until the start-up
        // is done.
        engine::cursor->SetCustomCursorEnabled(_saved_custom_cursor);
        engine::cursor->Hide();
      }
      if (_init_dialog) {
        _init_dialog->Open();
        _machine.SetStep(kInitWait);
      } else {
        _machine.SetStep(kInitAllAtOnce);
      }
      return;
    case kInitAllAtOnce:
      if (_init != nullptr) {
        const int count = _init->GetInitStepCount();
        // All steps run within this one call, so nothing is drawn between them.
        for (int i = 0; i < count; ++i) _init->InitStep(i);
      }
      _machine.SetStep(kInitWait);
      return;
    default:
      // The dialog closes itself after its last step, so its fade-out is waited for too.
      if (_init_dialog && _init_dialog->IsVisible()) return;
      if (engine::cursor.IsAlive()) engine::cursor->Show();
      _machine.FinishNoCode();
      Finish(0);
      return;
  }
}
