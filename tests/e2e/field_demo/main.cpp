// The field demo: one level of the match-three field played in a 1024x768 window over the
// game's content, with a stand-in for the game scene (FieldTestHost) whose player plays
// adventure level 2 and has completed the adventure once.
//   field_demo [--frames N] [--hold] [--screenshot FILE] [--seed N] [--fixed-dt S]
//              [--print-board] [--dump-cells] [--headless] [--level PATH] [--resume FILE]
//              [--hint-delay S] [--wave-pause S] [--no-moves-delay S] [--flat] [--shot K FILE]...
// --level takes a level of the content or a file from the caller's folder (default: the
// demo's own level); --resume takes level text as a profile keeps it, resumed with
// statistics that count its puzzle layers and tiles. A refused level prints
// "field_demo: level refused: REASON" and ends with status 1.
// stdout, each line whole and flushed: with --dump-cells after the load
// "field_demo: cell I L T R B" per cell (window pixels); once the field has opened and
// rests, "field_demo: board ..." (--print-board), "field_demo: score S" and
// "field_demo: ready"; each move report "field_demo: move kind=K cascade=C n_matches=N
// max_length=L points=P"; each later rest (the field idle, no button held, after input or
// play) the board, the score and "field_demo: idle"; the level's end
// "field_demo: finished result=R"; "field_demo: press X Y" and "field_demo: release X Y"
// when the left button goes down or up.
// Once the field is made, "field_demo: form 3d" (the appear rolls the board in on the 3D
// scroll, as in the game) or "field_demo: form flat" (--flat, or no render target could be
// made: the rows grow alone); when the appear has ended, before "ready",
// "field_demo: appear from=S to=E": the first frame of the appear and the frame in which
// it ended, counted as --frames counts them (--frames K with S <= K < E shows it under way).
// --fixed-dt S advances every frame by S seconds, the loop and play clocks with it.
// --shot K FILE (any number, distinct K before the last frame of --frames) saves the
// picture a run with --frames K --screenshot FILE would save: one run takes the pictures
// of several frames. A shot not saved ends the demo with status 1.
// --hint-delay S is the move hint's wait in every game mode (default 600 s, so no hint
// draws a number while a script waits); H asks for a hint, and each shown hint prints
// "field_demo: hint A B" (its two cells, lower first).
// --wave-pause S is the light wave's pause in seconds instead of the content's (each wave
// ends with a draw of the next pause, which moves the chips that fall in after it).
// --no-moves-delay S is the play time a board without a move waits before it breaks chips
// of its own, instead of the content's (a script's slow steps would strip such a board).
// A bonus panel stands along the bottom (FieldDemoBonusPanel; keys 1..9 and 0 take bonus
// 0..9) with every charge full; it prints "field_demo: bonus armed I", "field_demo: affected
// C...", "field_demo: bonus applied I C" (C -1 when applied at once), "field_demo: bonus let
// go I", "field_demo: strike C...", "field_demo: freeze S", "field_demo: multiplier M S" and
// "field_demo: bonus finished I"; a twist prints "field_demo: twist A-B ..." (its pairs, a
// lone chip as A-A), "field_demo: resources A B C" (counters 1 to 3, when one moves) and
// "field_demo: charges C0 ... C9" (the ten bonuses' charges, when one moves).
// Key L holds the time left at 4 s, so the last chance fires by itself.
// Key S held runs the field at a 16th of its pace ("field_demo: slow on", then
// "field_demo: slow off" when let go), so a look at a short effect need not race it.
// --headless runs on the headless back ends and ends by printing the log's error,
// warning and debug lines as "log: LINE". Escape, the close button and SIGTERM end it
// with status 0; bad options print the usage and end with status 2.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CallerPath.h"
#include "EngineDesc.h"
#include "EngineRun.h"
#include "FieldDemoBonusPanel.h"
#include "FieldDemoSetup.h"
#include "FieldDriver.h"
#include "FrameDemo.h"
#include "HostGameDepots.h"
#include "LastFrameShot.h"
#include "ListingLog.h"
#include "PassThroughRunnable.h"
#include "ProgramDesc.h"
#include "core/clock.h"
#include "core/random.h"
#include "kernel/IFileSystem.h"
#include "kernel/IGraphics.h"
#include "kernel/IKeyboard.h"
#include "kernel/IMouse.h"
#include "kernel/IReadData.h"
#include "kernel/IWindow.h"
#include "kernel/KernelFactory.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "platform/window/IPlatformWindow.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/avail_move_hint.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/move_stat_data.h"
#include "scenes/game/level_play_statistics.h"
#include "systems/ILoop.h"
#include "systems/IMagic.h"
#include "systems/IRunnable.h"
#include "systems/engine.h"

namespace {

using namespace zant;

using field_demo::kScoreResource;

struct FieldDemoOptions {
  demo::FrameDemoOptions frames;
  uint32_t seed = 0;  // 0: from the clock, as the game seeds
  float fixed_dt = 0.0f;
  float hint_delay = field_demo::kHintDelay;
  float wave_pause = -1.0f;      // below 0: the content's
  float no_moves_delay = -1.0f;  // below 0: the content's
  bool print_board = false;
  bool dump_cells = false;
  bool headless = false;
  bool flat = false;
  std::string level;
  std::string level_on_disk;  // the level's path from the caller's folder, taken before the engine moves to data/
  std::string resume;
  struct Shot {
    unsigned frame = 0;
    std::string path;
  };
  std::vector<Shot> shots;
};

bool ReadNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

bool ParseFieldDemo(int argc, char** argv, FieldDemoOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const demo::OptionRead read = demo::ReadFrameDemoOption(argc, argv, i, options.frames);
    if (read == demo::OptionRead::taken) continue;
    if (read == demo::OptionRead::bad) return false;
    const std::string word = argv[i];
    const bool has_value = i + 1 < argc && argv[i + 1][0] != '\0';
    double number = 0.0;
    if (word == "--seed" && has_value && ReadNumber(argv[i + 1], number) && number >= 1.0 && number <= 4294967295.0 &&
        number == static_cast<double>(static_cast<uint32_t>(number))) {
      options.seed = static_cast<uint32_t>(number);
      ++i;
    } else if (word == "--fixed-dt" && has_value && ReadNumber(argv[i + 1], number) && number > 0.0 && number <= 0.2) {
      options.fixed_dt = static_cast<float>(number);
      ++i;
    } else if (word == "--hint-delay" && has_value && ReadNumber(argv[i + 1], number) && number >= 0.0 &&
               number <= 1e6) {
      options.hint_delay = static_cast<float>(number);
      ++i;
    } else if (word == "--wave-pause" && has_value && ReadNumber(argv[i + 1], number) && number >= 0.0 &&
               number <= 1e6) {
      options.wave_pause = static_cast<float>(number);
      ++i;
    } else if (word == "--no-moves-delay" && has_value && ReadNumber(argv[i + 1], number) && number >= 0.0 &&
               number <= 1e6) {
      options.no_moves_delay = static_cast<float>(number);
      ++i;
    } else if (word == "--print-board") {
      options.print_board = true;
    } else if (word == "--dump-cells") {
      options.dump_cells = true;
    } else if (word == "--headless") {
      options.headless = true;
    } else if (word == "--flat") {
      options.flat = true;
    } else if (word == "--level" && has_value) {
      options.level = argv[++i];
      options.level_on_disk = tools::FromCallerFolder(options.level);
    } else if (word == "--resume" && has_value) {
      options.resume = tools::FromCallerFolder(argv[++i]);
    } else if (word == "--shot" && has_value && i + 2 < argc && argv[i + 2][0] != '\0' &&
               ReadNumber(argv[i + 1], number) && number >= 1.0 && number <= 1e9 &&
               number == static_cast<double>(static_cast<unsigned>(number))) {
      options.shots.push_back({static_cast<unsigned>(number), tools::FromCallerFolder(argv[i + 2])});
      i += 2;
    } else {
      return false;
    }
  }
  // A level named on the command line is looked for in the caller's folder first.
  return options.level.empty() || options.resume.empty();
}

EngineDesc FieldDemoDesc(bool headless) {
  EngineDesc desc;
  tools::FillWindowProgramDesc(desc, "Quillomar field demo", "Quillomar/FieldDemo", headless);
  desc.loop.show_debug_info = false;
  return desc;
}

void Say(const std::string& line) { std::cout << "field_demo: " << line << std::endl; }

bool ReadDiskText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

// The emitters the chips, locks and ice break with; the engine starts with none.
void LoadParticles() {
  if (!engine::magic.IsAlive()) return;
  const unsigned files = engine::magic->OpenScript("Settings/particles.xml");
  engine::magic->LoadFiles(files);
}

// The level's text: a file from the caller's folder when one is there, else the
// content's file of that name.
bool ReadLevelSource(const std::string& name, const std::string& caller_path, std::string& text, std::string& reason) {
  if (!caller_path.empty() && ReadDiskText(caller_path, text)) return true;
  if (kernel::fs.IsAlive() && kernel::fs->IsFileExist(name.c_str())) {
    const read_data_ptr data = kernel::fs->ReadFile(name.c_str());
    if (data) {
      text.assign(data->GetSize(), '\0');
      if (!text.empty()) text.resize(data->Read(&text[0], static_cast<unsigned>(text.size())));
      return true;
    }
  }
  reason = "no level file " + name;
  return false;
}

// Frames of the demo on the engine's loop: the field's input, its step and its drawing,
// with the lines the e2e waits for.
class FieldDemoApp final : public IRunnable {
public:
  FieldDemoApp(FieldDriver& driver, FieldDemoBonusPanel& panel, const FieldDemoOptions& options)
      : _driver(driver), _panel(panel), _options(options) {}

  void Start() override {}
  void Stop() override {}
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }

  void ProcessInput(float dt) override {
    if (kernel::keyboard.IsAlive() && kernel::keyboard->IsKeyPressed(keys::kEscape)) _quit = true;
    const bool slow = kernel::keyboard.IsAlive() && kernel::keyboard->IsKeyDown(keys::kS);
    if (slow != _slow) Say(slow ? "slow on" : "slow off");
    _slow = slow;
    if (kernel::mouse.IsAlive()) {
      IMouse& mouse = *kernel::mouse.Get();
      if (mouse.IsAnyButtonPressed() || mouse.IsAnyButtonReleased()) _unsettled = true;
      // The e2e holds a button until the demo has seen it go down, and up.
      if (mouse.IsButtonPressed(0)) Say("press " + std::to_string(mouse.GetX()) + " " + std::to_string(mouse.GetY()));
      if (mouse.IsButtonReleased(0))
        Say("release " + std::to_string(mouse.GetX()) + " " + std::to_string(mouse.GetY()));
    }
    if (!Holding()) {
      if (kernel::keyboard.IsAlive() && kernel::keyboard->IsKeyPressed(keys::kH)) _driver.RequestHint();
      if (_panel.ProcessInput()) _driver.Input(Step(dt));
      _panel.Report();
    }
  }

  bool Update(float dt) override {
    if (Holding()) {
      if (!_hold_told) Say("holding");
      _hold_told = true;
      return !_quit;
    }
    const float step = Step(dt);
    if (_options.fixed_dt > 0.0f) s_fixed_seconds += step;
    _driver.Advance(step);
    _panel.LevelTimeStep();
    _panel.Report();
    Report();
    ++_frames;
    return !_quit;
  }

  void Render() override {
    // The loop has begun the scene.
    kernel::graphics->Clear(0xFF1A2030, 1);
    _driver.Draw();
    _panel.Render();
  }

  bool IsLastFrame() const { return _options.frames.frames != 0 && _frames + 1 >= _options.frames.frames; }
  // Whether the frame about to render is frame K of --frames K or later.
  bool Reached(unsigned k) const { return _frames + 1 >= k; }
  bool Quit() const { return _quit || (ReachedLastFrame() && !_options.frames.hold); }

  // The loop clock of --fixed-dt: whole ms of the summed fixed steps.
  static uint32_t FixedClockMs() { return static_cast<uint32_t>(static_cast<uint64_t>(s_fixed_seconds * 1000.0)); }

private:
  bool ReachedLastFrame() const { return _options.frames.frames != 0 && _frames >= _options.frames.frames; }
  // --hold: the last frame stays, drawn, until the window closes.
  bool Holding() const { return ReachedLastFrame() && _options.frames.hold; }
  float Step(float dt) const {
    const float step = _options.fixed_dt > 0.0f ? _options.fixed_dt : dt;
    return _slow ? step / kSlowMotion : step;
  }

  void Report() {
    CGameField& field = _driver.Field();
    if (field.GetResult() != 0 && !_finished_told) {
      _finished_told = true;
      Say("finished result=" + std::to_string(field.GetResult()));
    }
    if (field.IsOpened() && !_appear_told) {
      _appear_told = true;
      Say("appear from=1 to=" + std::to_string(_frames + 1));
    }
    const bool button_held = kernel::mouse.IsAlive() && kernel::mouse->IsAnyButtonDown();
    if (!field.IsOpened() || !field.IsIdle() || button_held) {
      if (field.IsOpened() && !field.IsIdle()) _unsettled = true;
      return;
    }
    if (_ready && !_unsettled) return;
    _unsettled = false;
    if (_options.print_board) Say("board " + _driver.BoardString());
    Say("score " + std::to_string(field.GetStatistics().resources[kScoreResource]));
    Say(_ready ? "idle" : "ready");
    _ready = true;
  }

  FieldDriver& _driver;
  FieldDemoBonusPanel& _panel;
  const FieldDemoOptions& _options;
  unsigned _frames = 0;
  bool _quit = false;
  bool _ready = false;
  bool _unsettled = false;
  bool _finished_told = false;
  bool _hold_told = false;
  bool _appear_told = false;
  bool _slow = false;
  static constexpr float kSlowMotion = 16.0f;
  static inline double s_fixed_seconds = 0.0;
};

void DumpCells() {
  const CLevelDepot* level = GetLevelDepot();
  if (!level) return;
  const float w = level->_cell_width;
  const float h = level->_cell_height;
  for (unsigned i = 0; i < level->_cell_count; ++i) {
    float x = 0.0f;
    float y = 0.0f;
    if (!level->GetCellCenterXY(i, x, y)) continue;
    char line[96];
    std::snprintf(line, sizeof line, "cell %u %g %g %g %g", i, static_cast<double>(x - w / 2),
                  static_cast<double>(y - h / 2), static_cast<double>(x + w / 2), static_cast<double>(y + h / 2));
    Say(line);
  }
}

std::string MoveLine(const MoveStatData& move) {
  return "move kind=" + std::to_string(move.kind) + " cascade=" + std::to_string(move.cascade) +
         " n_matches=" + std::to_string(move.n_matches) + " max_length=" + std::to_string(move.max_length) +
         " points=" + std::to_string(move.resources[kScoreResource]);
}

// The field's settings again, with the appear's meshes left out: a field made after this
// keeps the flat form, as one whose render targets could not be made.
void UseFlatAppear() {
  const xml_file_ptr settings(new CXmlFile("Settings/Scenes/Game/game_settings.xml", false));
  CXmlNode common = settings->GetNode("GameSettings").GetChild("Common");
  common.GetChild("FieldAppear").GetChild("Appear").SetAttribute("ani_file", "");
  common.GetChild("FieldAppear").GetChild("Disappear").SetAttribute("ani_file", "");
  CGameField::LoadSettings(common);
}

// Loads the level the options name into the driver; false after saying why.
bool LoadDemoLevel(FieldDriver& driver, const FieldDemoOptions& options) {
  std::string reason;
  if (!options.resume.empty()) {
    std::string text;
    if (!ReadDiskText(options.resume, text)) {
      Say("level refused: cannot read " + options.resume);
      return false;
    }
    if (!driver.Resume(text, &reason)) {
      Say("level refused: " + reason);
      return false;
    }
    return true;
  }
  const std::string name = options.level.empty() ? field_demo::kLevel : options.level;
  const std::string& caller_path = options.level_on_disk;
  std::string text;
  if (!ReadLevelSource(name, caller_path, text, reason)) {
    Say("level refused: " + reason);
    return false;
  }
  const xml_file_ptr parsed = ParseLevelText(text, reason);
  if (!parsed) {
    Say("level refused: " + reason);
    return false;
  }
  // Our own and the caller's files are checked before the field sees them: the field
  // treats a broken level file as fatal.
  if (!CheckLevelDocument(parsed->GetNode("Level"), reason)) {
    Say("level refused: " + reason);
    return false;
  }
  if (!driver.LoadText(text, field_demo::kSignature, &reason)) {
    Say("level refused: " + reason);
    return false;
  }
  return true;
}

int RunFieldDemo(const FieldDemoOptions& options) {
  core::SeedRandom(options.seed);
  LoadParticles();
  HostGameDepots depots;
  // A settings load resets the hint's waits and the wave's pause: the flat form's first.
  if (options.flat) UseFlatAppear();
  // Before the field is made: its hint takes its first wait at once.
  for (int mode = 0; mode < CAvailMoveHint::kModeCount; ++mode) CAvailMoveHint::SetModeDelay(mode, options.hint_delay);
  if (options.wave_pause >= 0.0f) CTilesField::SetWavePause(static_cast<uint32_t>(options.wave_pause * 1000.0f));
  if (options.no_moves_delay >= 0.0f) CGameField::SetNoMovesDelay(static_cast<int>(options.no_moves_delay * 1000.0f));
  FieldDriver::Setup setup;
  setup.own_loop_clock = false;
  setup.own_mouse = false;
  FieldDriver driver(setup);
  Say(driver.Field().IsBack3d() ? "form 3d" : "form flat");
  field_demo::PreparePlayer(driver.Host().Record());
  driver.Host().recording = false;
  driver.Host().on_move = [](const MoveStatData& move) { Say(MoveLine(move)); };
  driver.Host().on_hint = [](int from, int to) { Say("hint " + std::to_string(from) + " " + std::to_string(to)); };
  if (!LoadDemoLevel(driver, options)) return 1;
  if (options.dump_cells) DumpCells();

  if (options.fixed_dt > 0.0f) core::loop_clock::SetSource(&FieldDemoApp::FixedClockMs);
  FieldDemoBonusPanel panel(driver.Field(), driver.Host(), [](const std::string& line) { Say(line); });
  panel.FillCharges();
  FieldDemoApp app(driver, panel, options);
  // --shot: each frame's picture as the last frame's is taken, its hook off again before
  // the next frame presents.
  struct FrameShots final : demo::PassThroughRunnable {
    FrameShots(IRunnable& inner, const FieldDemoApp& app, const std::vector<FieldDemoOptions::Shot>& shots)
        : PassThroughRunnable(inner),
          app(app),
          shots(shots),
          armed(shots.size(), false),
          saved(new bool[shots.size()]()) {}
    bool Update(float dt) override {
      if (hooked && kernel::window.IsAlive()) {
        if (auto* window = static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle()))
          window->SetPresentHook(nullptr);
      }
      hooked = false;
      return inner().Update(dt);
    }
    void Render() override {
      for (size_t i = 0; i < shots.size(); ++i) {
        if (armed[i] || !app.Reached(shots[i].frame) || !kernel::window.IsAlive()) continue;
        auto* window = static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle());
        if (window == nullptr) continue;
        demo::ShootNextPresent(*window, shots[i].path, saved[i]);
        armed[i] = true;
        hooked = true;
        break;
      }
      inner().Render();
    }
    bool Failed() const {
      for (size_t i = 0; i < shots.size(); ++i)
        if (!armed[i] || !saved[i]) return true;
      return false;
    }
    const FieldDemoApp& app;
    const std::vector<FieldDemoOptions::Shot>& shots;
    std::vector<bool> armed;
    std::unique_ptr<bool[]> saved;  // the present hooks write here
    bool hooked = false;
  } shots(app, app, options.shots);
  demo::LastFrameShot runner(
      shots, [&app] { return app.IsLastFrame(); }, options.frames.screenshot);
  struct QuitAfterFrames final : demo::PassThroughRunnable {
    QuitAfterFrames(IRunnable& inner, const FieldDemoApp& app) : PassThroughRunnable(inner), app(app) {}
    bool Update(float dt) override { return inner().Update(dt) && !app.Quit(); }
    const FieldDemoApp& app;
  } quit_after(runner, app);
  const int result = engine::loop->Run(&quit_after);
  if (options.fixed_dt > 0.0f) core::loop_clock::SetSource(nullptr);
  if (shots.Failed()) std::cerr << "field_demo: a --shot picture was not saved\n";
  return result == 3 || runner.Failed() || shots.Failed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  FieldDemoOptions options;
  if (!ParseFieldDemo(argc, argv, options)) {
    std::cerr << "usage: field_demo [--frames N] [--hold] [--screenshot FILE] [--seed N] [--fixed-dt S]\n"
                 "                  [--print-board] [--dump-cells] [--headless] [--level PATH | --resume FILE]\n"
                 "                  [--hint-delay S] [--wave-pause S] [--no-moves-delay S] [--flat]\n"
                 "                  [--shot K FILE]...\n";
    return 2;
  }
  setenv("ZANT_NO_MESSAGE_BOX", "1", 0);
  if (options.headless) {
    kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
    factory.create_empty_log = &tools::CreateListingLog;
    kernel_impl::SetKernelFactory(factory);
  }
  return tools::RunOnEngine(FieldDemoDesc(options.headless), "field_demo", [&options] {
    const int status = RunFieldDemo(options);
    if (options.headless && tools::ListingLog::Instance())
      for (const std::string& line : tools::ListingLog::Instance()->Lines()) std::cout << "log: " << line << "\n";
    std::cout.flush();
    return status;
  });
}
