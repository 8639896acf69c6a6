/*
 * Runs the game from start-up to exit: it reads the settings, shows the splash scene, builds the
 * game's objects in numbered steps and drives one current scene. Update passes time to that scene
 * and, once the scene reports its end, turns its result into the next scene. SwitchScene makes the
 * change and remembers the scene it left, which decides where the city returns to. Settings read
 * in Start become named engine values that the init steps look up, so Start must come first. Stop
 * saves before it destroys, because saving reads the objects that are about to go.
 */
#include "game.h"

#include <cstdio>
#include <string>

#include "core/parse.h"
#include "core/point.h"
#include "core/stopwatch.h"
#include "core/variant.h"
#include "gui/AScene.h"
#include "kernel/IAudio.h"
#include "kernel/IGraphics.h"
#include "kernel/ILog.h"
#include "kernel/IMouse.h"
#include "kernel/IStore.h"
#include "kernel/IWindow.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "os/IOsIo.h"
#include "os/IOsRun.h"
#include "os/os.h"
#include "resources/ISoundCache.h"
#include "resources/ISpriteCache.h"
#include "resources/ITextureCache.h"
#include "resources/IXmlCache.h"
#include "resources/resources.h"
#include "scenes/common/common_dialogs.h"
#include "scenes/game/depots/config_depot.h"
#include "scenes/game/depots/config_file.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/splash/splash_scene.h"
#include "systems/CGameValue.h"
#include "systems/ICursor.h"
#include "systems/ILoop.h"
#include "systems/IMagic.h"
#include "systems/IObservers.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/archive/archive.h"
#include "user/save_root.h"
#include "user/user_event_depot.h"
#include "user/user_profiles.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

using namespace zant;

namespace {

constexpr const char* kGameConfigFile = "Settings/game_cfg.xml";
constexpr const char* kUserConfigFile = "config.xml";
constexpr const char* kParticlesScript = "Settings/particles.xml";
constexpr const char* kGameSettingsFile = "Settings/Scenes/Game/game_settings.xml";
// The debug-keys event the common city's observer handles.
constexpr int kDebugKeysEvent = 1;

const char* WindowTitle() { return kernel::window.IsAlive() ? kernel::window->GetTitle().c_str() : ""; }

// A missing value and a value system that is not alive both read as false, so callers need not
// know which settings LoadGameConfig found.
bool ValueFlag(const char* name) {
  if (!engine::values.IsAlive()) return false;
  const CGameValue* value = engine::values->FindValue(name);
  return value != nullptr && value->GetValueVariant().ToInt() != 0;
}

std::string ValueText(const char* name) {
  return engine::values.IsAlive() ? engine::values->GetString(name, "") : std::string();
}

// Unlike the readers above, the two creators do not test the value system: it must be alive when
// they are called.
void CreateFlag(const char* name, bool flag) { engine::values->CreateValue(name, core::variant(flag ? 1 : 0)); }
void CreateText(const char* name, const std::string& text) { engine::values->CreateValue(name, core::variant(text)); }

void LogTextureStatistics() {
  if (!kernel::graphics.IsAlive() || !kernel::log.IsAlive() || kernel::log->GetLevel() < 5) return;
  texture_ptr none = kernel::graphics->LoadTexture(nullptr, 0, -1, nullptr);
  none.reset();
}

// The name is appended without a separator, so a save folder that is not empty has to end with
// one.
std::string UserConfigPath() {
  const char* folder = kernel::store.IsAlive() ? kernel::store->GetSaveFolder() : "";
  return std::string(folder ? folder : "") + kUserConfigFile;
}

// Appends chunks of up to 4096 bytes until a read returns 0. The caller passes an empty string,
// since old contents are not cleared; false means the file could not be opened.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* file = os::io->OpenFile(path.c_str(), "rb");
  if (file == nullptr) return false;
  char chunk[4096];
  unsigned n;
  while ((n = os::io->ReadFile(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
  os::io->CloseFile(file);
  return true;
}

// The working defaults of the options, before and after game_cfg.xml.
UserConfig g_working;

}  // namespace

CGame::CGame() = default;

// After Stop most of these are already empty and the resets do nothing. The splash scene is the
// exception: it is still held here if the game ended before HandOverSplash. Scenes go before the
// common dialogs, as in DestroyObjects.
CGame::~CGame() {
  _current_scene.reset();
  _scenes.clear();
  _splash_scene.reset();
  _common_dialogs.reset();
}

// The id must be unused, because emplace leaves an existing entry in place. The scene is loaded
// and opened here but not started; that is left to SwitchScene.
void CGame::AddScene(int id, const std::shared_ptr<AScene>& scene) {
  _scenes.emplace(id, scene);
  if (!scene) return;
  scene->Load();
  scene->Open();
}

bool CGame::SwitchScene(int id, int param) {
  // Asking for the scene that is already current succeeds without restarting it, and param is
  // ignored.
  if (id == _current_id) return true;
  _previous_id = _current_id;
  const auto found = _scenes.find(id);
  if (found == _scenes.end()) return false;
  // The old scene is stopped while _current_scene still refers to it; the assignment below may
  // release its last reference.
  if (_current_scene) _current_scene->Stop();
  _current_id = found->first;
  _current_scene = found->second;
  if (!_current_scene) {
    // A null scene was registered under this id. The old scene has already been stopped, so the
    // game is left with no current scene and Update returns false from now on until another switch
    // succeeds.
    _current_id = 0;
    return false;
  }
  _current_scene->SetParameter(param);
  _current_scene->Start();
  // A step of no length gives the new scene one update before its first Render.
  _current_scene->Update(0.0f);
  log::Trace("Switch to scene %s. ", _current_scene->GetId().c_str());
  // Purging waits until the new scene has started, so it has had the chance to take up textures it
  // shares with the old one.
  if (resources::sprites.IsAlive()) resources::sprites->PurgeUnusedTextures();
  if (resources::textures.IsAlive()) resources::textures->PurgeUnused();
  return true;
}

void CGame::ProcessInput(float dt) {
  // The flag is looked up once, on the first call, and kept: a later change of the engine value
  // has no effect. LoadGameConfig must have created it by then.
  if (!_cheats_read) {
    _cheats_read = true;
    _use_cheats = ValueFlag("use_cheats");
  }
  if (!_current_scene) return;
  // The observers hear of the debug keys only when the common dialogs did not handle them by
  // giving resources.
  if (_use_cheats && !GiveDebugResources() && engine::observers.IsAlive()) engine::observers->Notify(kDebugKeysEvent);
  _current_scene->ProcessInput(dt);
}

bool CGame::GiveDebugResources() { return _common_dialogs && _common_dialogs->DebugGiveResources(); }

// Returns true while the current scene goes on or when a switch to the next one succeeded. False
// means there is no scene, or that its result leads nowhere.
bool CGame::Update(float dt) {
  if (!_current_scene) return false;
  if (_check_timer.IsExpired()) {
    // Session-time events wait for a scene that can show their hints.
    if (_current_id == SCENE_MENU || _current_id == SCENE_GAME || _current_id == SCENE_SHOP) {
      if (CUserEventDepot* events = GetUserEventDepot()) events->CheckSessionTime();
    }
    // Restarted even when the current scene is not one of the three, so a check missed there is
    // tried again only after another full period.
    _check_timer.Restart(kCheckPeriodMs);
  }
  if (_current_scene->Update(dt)) return true;
  return SwitchByResult(_current_scene->GetResult());
}

// Maps the current scene and its result to the next scene and the parameter it is started with.
// The same result means different things in different scenes, so both are needed; a result that is
// not listed gives false, which Update passes on.
bool CGame::SwitchByResult(int result) {
  switch (_current_id) {
    case SCENE_SPLASH:
      if (result != 0) return false;
      HandOverSplash();
      return SwitchScene(SCENE_MENU, 1);
    case SCENE_MENU:
      switch (result) {
        case 1:
          return SwitchScene(SCENE_GAME, 0);
        case 2:
          return SwitchScene(SCENE_SHOP, 0);
        case 3:
          return SwitchScene(SCENE_SHOP, 2);
        case 4:
          return SwitchScene(SCENE_CITY, 1);
        case 5:
          return SwitchScene(SCENE_CITY, 2);
        default:
          return false;
      }
    case SCENE_CITY:
      if (result != 1 && result != 2) return false;
      // The city goes back to where it was opened from. If the menu ended with 4, the city starts
      // with 1 and _previous_id is the menu; a city result of 1 then starts the menu with 3, and a
      // result of 2 starts it with 4.
      switch (_previous_id) {
        case SCENE_MENU:
          return SwitchScene(SCENE_MENU, result == 1 ? 3 : 4);
        case SCENE_SHOP:
          return SwitchScene(SCENE_SHOP, 1);
        case SCENE_GAME:
          return SwitchScene(SCENE_GAME, 0);
        default:
          return false;
      }
    case SCENE_SHOP:
      switch (result) {
        case 1:
          return SwitchScene(SCENE_CITY, 1);
        case 2:
          return SwitchScene(SCENE_MENU, 1);
        case 3:
          return SwitchScene(SCENE_MENU, 2);
        case 4:
          return SwitchScene(SCENE_GAME, 0);
        default:
          return false;
      }
    case SCENE_GAME:
      switch (result) {
        case 1:
          return SwitchScene(SCENE_CITY, 2);
        case 2:
          return SwitchScene(SCENE_MENU, 1);
        case 3:
          return SwitchScene(SCENE_MENU, 2);
        case 4:
          return SwitchScene(SCENE_SHOP, 0);
        default:
          return false;
      }
    default:
      return false;
  }
}

void CGame::HandOverSplash() {
  // The splash's playing channel goes to the menu scene once it exists.
  if (kernel::window.IsAlive() && kernel::window->IsActive() && engine::values.IsAlive() &&
      engine::values->FindValue("default_mouse_pos") != nullptr && kernel::mouse.IsAlive()) {
    // Reached only with an active window, so the pointer is not moved while the player works in
    // another one. The value exists only if the settings named a position.
    const std::string text = engine::values->GetString("default_mouse_pos", "");
    const core::point at = core::ParsePoint(text.c_str(), core::point());
    kernel::mouse->SetPosition(at.x, at.y);
  }
  // This does not destroy the running splash: _current_scene still holds it until SwitchScene has
  // stopped it and put the menu in its place.
  _splash_scene.reset();
  _scenes.erase(SCENE_SPLASH);
}

void CGame::Render() {
  if (_current_scene) _current_scene->Render();
  // Not over a splash scene that has not had its first update yet.
  const auto* splash = dynamic_cast<const CSplashScene*>(_current_scene.get());
  // With no scene, or with any scene but the splash, the cast gives null and the decorator is
  // drawn.
  if (splash == nullptr || splash->GetPhase() != 1) _decorator.Render();
}

bool CGame::OnActivate() {
  if (kernel::audio.IsAlive()) kernel::audio->Start();
  return true;
}

bool CGame::OnDeactivate() {
  // Start turns background running on, so losing the focus leaves the audio playing unless that
  // setting has been switched off since.
  const bool background = engine::loop.IsAlive() && engine::loop->IsRunInBackground();
  if (!background && kernel::audio.IsAlive()) kernel::audio->Pause();
  return true;
}

bool CGame::OnDeviceRestored() {
  if (kernel::audio.IsAlive()) kernel::audio->Start();
  if (_current_scene) _current_scene->OnDeviceRestored();
  _decorator.Update();
  // The depot takes over the window's actual mode, so that Save writes the mode in use rather than
  // the one read at start.
  if (CConfigDepot* config = GetConfigDepot(); config && kernel::window.IsAlive())
    config->SetWindowed(kernel::window->IsWindowed());
  return true;
}

std::shared_ptr<AScene> CGame::CreateSplashScene() { return std::make_shared<CSplashScene>(this); }

void CGame::Start() {
  if (kernel::log.IsAlive()) kernel::log->Header("Initializing %s...", WindowTitle());
  if (engine::loop.IsAlive()) engine::loop->SetRunInBackground(true);
  // Comes before the splash scene and every InitStep, which rely on the engine values and the
  // config depot made here.
  LoadGameConfig();
  _decorator.Update();
  log::Trace("Splash scene creating...");
  _splash_scene = CreateSplashScene();
  AddScene(SCENE_SPLASH, _splash_scene);
  SwitchScene(SCENE_SPLASH, 0);
}

// The order matters: the scene is stopped while the objects it may use still exist, then the data
// is saved, and only then are the depots and profiles destroyed.
void CGame::Stop() {
  if (kernel::log.IsAlive()) kernel::log->Header("Exiting %s...", WindowTitle());
  log::Trace("Exiting last scene...");
  if (_current_scene) _current_scene->Stop();
  _current_scene.reset();
  Save();
  DestroyObjects();
  // The address is an engine value and not one of the objects just destroyed, so it can still be
  // read.
  const std::string url = ValueText("exit_url");
  if (os::run.IsAlive()) os::run->OpenUrl(url);
}

// Writes the player's data and the options separately: missing profile data, which InitStep sets
// in its last step, does not keep the options from being written.
void CGame::Save() {
  log::Trace("Saving user data...");
  // A failed save is logged by the store, which leaves the old file whole.
  if (CUserProfiles* profiles = GetUserProfiles(); profiles != nullptr && profiles->HasProfileData())
    profiles->SaveUserData();
  log::Trace("Saving config...");
  const CConfigDepot* config = GetConfigDepot();
  if (config == nullptr) return;
  // Stop calls this before DestroyObjects, so an exception that got out of here would skip the
  // whole teardown. It is logged instead.
  try {
    UserConfig values;
    values.music_volume = config->GetMusicVolume();
    values.sound_volume = config->GetSoundVolume();
    values.custom_cursor = config->IsCustomCursor();
    values.windowed = config->IsWindowed();
    const std::string path = UserConfigPath();
    if (!MakeUserConfigDocument(values)->Save(path.c_str()))
      log::Warning("Config: cannot write %s; the old file is kept.", path.c_str());
  } catch (const std::exception& e) {
    log::Warning("Config: cannot write %s (%s); the old file is kept.", kUserConfigFile, e.what());
  } catch (...) {
    log::Warning("Config: cannot write %s; the old file is kept.", kUserConfigFile);
  }
}

// Scenes and dialogs go before the depots they may draw on, and the profiles before the user,
// whose pointer GetSaveRoot hands out. The config depot is last; Save has to have read it by now.
void CGame::DestroyObjects() {
  log::Trace("Destroying game objects...");
  DestroyUserEventDepot();
  _scenes.clear();
  _common_dialogs.reset();
  DestroyHiscores();
  DestroyUserProfiles();
  DestroyUser();
  DestroyEpochsDepot();
  DestroyChipsDepot();
  DestroyFieldLocksDepot();
  DestroyFieldFreezesDepot();
  DestroyFieldTilesDepot();
  DestroyBonusDepot();
  DestroyFieldBallsDepot();
  DestroyCommonDepot();
  DestroyAdventureDepot();
  DestroyBlitzDepot();
  DestroyTourneyDepot();
  DestroyExtrasDepot();
  DestroyConfigDepot();
}

void CGame::LoadGameConfig() {
  log::Trace("Config loading...");
  // Starts from the built-in defaults, which stay in force when the settings file or its Config
  // element is missing.
  g_working = UserConfig();
  const xml_file_ptr file = resources::xml.IsAlive() ? resources::xml->GetFile(kGameConfigFile) : xml_file_ptr();
  const CXmlNode game = file ? file->GetNode("/Config/Game") : CXmlNode();
  if (!file || !file->GetNode("/Config").IsValid()) {
    if (engine::loop.IsAlive()) engine::loop->ShowDebugInfo(false);
    // Values that are not created in this branch, such as extras and encrypt_user_data, read as
    // false through ValueFlag.
    CreateFlag("use_cheats", false);
    CreateFlag("for_zolv_site", false);
    CreateFlag("send_trophies", false);
    CreateText("exit_url", "");
  } else {
    g_working.music_volume = game.GetAttributeInt("default_music_volume", 50);
    g_working.sound_volume = game.GetAttributeInt("default_sound_volume", 75);
    g_working.custom_cursor = game.GetAttributeBool("default_custom_cursor", true);
    g_working.windowed = game.GetAttributeBool("default_windowed", false);
    const std::string mouse = game.GetAttribute("default_mouse_pos", "");
    if (!mouse.empty()) CreateText("default_mouse_pos", mouse);
    if (engine::loop.IsAlive()) engine::loop->ShowDebugInfo(game.GetAttributeBool("show_debug_info", false));
    CreateFlag("use_cheats", game.GetAttributeBool("use_cheats", false));
    CreateFlag("for_zolv_site", game.GetAttributeBool("for_zolv_site", false));
    CreateFlag("extras", game.GetAttributeBool("extras", false));
    CreateFlag("send_trophies", game.GetAttributeBool("send_trophies", false));
    CreateText("game_id", game.GetAttribute("game_id", ""));
    CreateText("game_version", game.GetAttribute("game_version", ""));
    CreateFlag("encrypt_user_data", game.GetAttributeBool("encrypt_user_data", false));
    // The player files' scramble key; read strictly where it is used.
    CreateText("user_data_scramble_key", game.GetAttribute("user_data_scramble_key", ""));
    CreateText("user_data_scramble_tail", game.GetAttribute("user_data_scramble_tail", ""));
    CreateText("exit_url", game.GetAttribute("exit_url", ""));
    _decorator.Load(*file);
  }
  // Last, because the player's own options are laid over the defaults just collected in g_working.
  LoadConfig();
}

// Fills the config depot from the player's file, or from g_working if there is none, it cannot be
// opened or it is damaged. A missing file is normal and is not logged.
void CGame::LoadConfig() {
  CreateConfigDepot();
  CConfigDepot* config = GetConfigDepot();
  UserConfig values = g_working;
  const std::string path = UserConfigPath();
  std::string bytes;
  if (os::io.IsAlive() && os::io->FileExists(path.c_str()) && ReadWholeFile(path, bytes)) {
    // g_working is passed as the defaults for the reader. On damage, values is left untouched and
    // still holds those same defaults.
    const UserConfigRead read = ReadUserConfig(bytes, g_working);
    if (read.damaged) {
      // Never overwrite the player's file silently: keep it beside, for a look.
      const std::string kept = path + ".bad";
      if (os::io->ReplaceFile(kept.c_str(), bytes.data(), static_cast<unsigned>(bytes.size())))
        log::Warning("Config: %s is damaged; kept as %s, defaults used.", path.c_str(), kept.c_str());
      else
        log::Warning("Config: %s is damaged and could not be kept; defaults used.", path.c_str());
    } else {
      // Out-of-range entries do not make the file damaged: each is reported and the rest of the
      // player's options are kept.
      for (const std::string& line : read.clamped) log::Warning("Config: %s.", line.c_str());
      values = read.config;
    }
  }
  config->SetMusicVolume(values.music_volume);
  config->SetSoundVolume(values.sound_volume);
  config->SetCustomCursor(values.custom_cursor);
  config->SetWindowed(values.windowed);
}

// Does one slice of the start-up per call. The steps build on each other and must run in ascending
// order, once each; a number outside 0 to kInitStepCount - 1 is ignored.
void CGame::InitStep(int step) {
  if (step < 0 || step >= kInitStepCount) return;
  // The index is the step number, so a new step needs its line at the same place. A null entry, as
  // for steps 10 and 20, logs nothing.
  static const char* const kStepLines[kInitStepCount] = {"Emitters loading...",
                                                         "Emitters loading 2...",
                                                         "Emitters loading 3...",
                                                         "Emitters loading 4...",
                                                         "Emitters loading 5...",
                                                         "Emitters loading 6...",
                                                         "Emitters loading 7...",
                                                         "Emitters loading 8...",
                                                         "Depots creating...",
                                                         "Profiles loading...",
                                                         nullptr,
                                                         "Common gui creating...",
                                                         "Common gui creating 2...",
                                                         "Common city creating...",
                                                         "Menu scene creating...",
                                                         "City scene creating...",
                                                         "Shop scene creating...",
                                                         "Game scene creating...",
                                                         "User data loading...",
                                                         "Precache sounds...",
                                                         nullptr};
  if (kStepLines[step] != nullptr) log::Trace("%s", kStepLines[step]);
  if (step <= 7) {
    LoadEmitters(step);
  } else if (step == 8) {
    CreateDepots();
  } else if (step == 9) {
    // The store resolves the configured scramble key itself when given no functions.
    const char* folder = kernel::store.IsAlive() ? kernel::store->GetSaveFolder() : "";
    CreateUserProfiles(0, folder ? folder : "", "profiles.dat", ValueFlag("encrypt_user_data"), UserDataCrypt(),
                       UserDataCrypt());
    CreateUser();
  } else if (step == 10) {
    CreateChipsDepot();
    CreateBonusDepot();
  } else if (step == 11) {
    // The dialogs are made in this step and loaded in two parts, the second in the next step.
    _common_dialogs = std::make_shared<CCommonDialogs>();
    _common_dialogs->Load(1);
  } else if (step == 12) {
    if (_common_dialogs) _common_dialogs->Load(2);
  } else if (step == 16) {
    // The shop's own guard: a reload of the shop keeps the catalogue.
    if (!GetEpochsDepot()) CreateEpochsDepot(kEpochsFile);
  } else if (step == 18) {
    if (!GetUserEventDepot()) CreateUserEventDepot();
  } else if (step == 19) {
    if (resources::sounds.IsAlive()) resources::sounds->LoadGroup(0);
  } else if (step == 20) {
    // Every game object exists now and no player file has been read: the empty profile
    // taken here is the state of a new player.
    if (CUserProfiles* profiles = GetUserProfiles()) {
      profiles->SetProfileData(this);
      profiles->LoadUserData();
    }
    // After the player's data file: the hiscores name the current player.
    if (!GetHiscores()) CreateHiscores(ValueFlag("encrypt_user_data"), UserDataCrypt(), UserDataCrypt());
    // No profile at all: a first start, which prepares the intro.
    const CUserProfiles* profiles = GetUserProfiles();
    if (_common_dialogs && profiles != nullptr && profiles->GetUserCount() == 0) _common_dialogs->LoadIntroDialog();
    FinishInit();
  }
}

// Loads the particle files in eight portions, one for each of steps 0 to 7. Without the particle
// system it returns at once, and the cursor is not restored either.
void CGame::LoadEmitters(int step) {
  if (!engine::magic.IsAlive()) return;
  // The file count is kept for the seven later calls, so step 0 has to come first.
  if (step == 0) _emitter_files = engine::magic->OpenScript(kParticlesScript);
  // A running total, not a portion. Multiplying before dividing makes the last step reach every
  // file: with 20 files, step 0 asks for 2, step 1 for 5 and step 7 for 20.
  engine::magic->LoadFiles((static_cast<unsigned>(step) + 1u) * _emitter_files / 8u);
  if (step != 7) return;
  // The default cursor's emitter can only be made once the particles are loaded.
  if (engine::cursor.IsAlive()) engine::cursor->RestoreDefaultCursor();
  LogTextureStatistics();
}

// One settings file feeds the five mode depots and the game field; the field depots read files of
// their own. The file object stays in scope until the last section has been read.
void CGame::CreateDepots() {
  const xml_file_ptr file(new CXmlFile(kGameSettingsFile, false));
  const CXmlNode settings = file->GetNode("GameSettings");
  CreateCommonDepot(settings.GetNode("Common"));
  CreateAdventureDepot(settings.GetNode("Adventure"));
  CreateBlitzDepot(settings.GetNode("Blitz"));
  CreateTourneyDepot(settings.GetNode("Tourney"));
  CreateExtrasDepot(settings.GetNode("Extras"));
  // The Common section is used twice: by the common depot above and by the game field here.
  CGameField::LoadSettings(settings.GetNode("Common"));
  CreateFieldBallsDepot(kFieldBallsFile);
  CreateFieldTilesDepot(kFieldTilesFile);
  CreateFieldLocksDepot(kFieldLocksFile);
  CreateFieldFreezesDepot(kFieldFreezesFile);
}

void CGame::FinishInit() {
  LogTextureStatistics();
  // Restarted at the end of loading, so the first session-time check in Update comes a full period
  // after it.
  _check_timer.Restart(kCheckPeriodMs);
  log::Message("Game initialized in %5.3f seconds", static_cast<double>(core::GetTimerSeconds(1)));
  log::Message("Total init time %5.3f seconds", static_cast<double>(core::GetTimerSeconds(2)));
  if (kernel::log.IsAlive()) kernel::log->Header("Running %s %s...", WindowTitle(), ValueText("game_version").c_str());
}

// Collects pointers to the live objects and to this object's own state; nothing is copied. The
// result must not outlive CGame or DestroyObjects, and a depot that has not been created yet has
// no object to point to.
SaveRoot CGame::GetSaveRoot() {
  SaveRoot root;
  root.user = GetUser();
  root.chips = GetChipsDepot();
  root.user_events = GetUserEventDepot();
  root.trophy_room = &_trophy_room_state;
  root.trophies_submit = &_trophies_submit_state;
  root.game_scene = &_game_scene_state;
  root.previous_scene_id = &_previous_id;
  return root;
}
