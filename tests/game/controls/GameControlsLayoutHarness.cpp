/*
 * Plays one layout text in a throwaway engine world and answers with an empty string or the first
 * thing that went wrong. The text is parsed and counts that are too large end the run early;
 * otherwise ControlsWorld fills the engine's global slots, the game controls are built through the
 * control registry, and scripted keys, pointer and clock drive them frame by frame. After each
 * frame the circle bars and rockets are checked. Widgets reach the engine through the global
 * slots, so the world has to be built before them and torn down after them.
 */
#include "GameControlsLayoutHarness.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "controls/game_controls.h"
#include "controls/gui_area.h"
#include "controls/gui_beam.h"
#include "controls/gui_circle_progress_bar.h"
#include "controls/gui_progress_emitter.h"
#include "controls/gui_time_winder.h"
#include "controls/gui_trophy.h"
#include "core/crush_exception.h"
#include "core/random.h"
#include "core/variant.h"
#include "effects/CFireworksWidget.h"
#include "engine/systems/values/ScopedValuesSystem.h"
#include "gui/AWidgetContainer.h"
#include "gui/CGuiDialog.h"
#include "gui/IGuiEventReceiver.h"
#include "gui/controls/CGuiProgressBar.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "resources/caches/impl/CGuiCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "support/DebugCapture.h"
#include "support/FakeClocks.h"
#include "support/FakeEngineReceivers.h"
#include "support/FakeLocale.h"
#include "support/FakeParticles.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/ScriptedInput.h"
#include "support/SilentFailures.h"
#include "support/TestImages.h"
#include "support/XmlText.h"
#include "systems/IControls.h"
#include "systems/IValues.h"
#include "systems/controls/IControlsProvider.h"
#include "systems/controls/impl/CControlsSystem.h"
#include "systems/engine.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant::test {

namespace {

constexpr const char* kControlsLayoutName = "game_controls.xml";
constexpr int kFireworksOrder = 90;
// Whole milliseconds, as the loop clock counts them: 60 frames move it by 1020 ms. The dt given to
// the widgets is derived from the same number, 0.017 s, so the two times do not drift apart.
constexpr uint32_t kFrameMs = 17;

// A flat look of `width` × `height` whose corners (a quarter of the shorter side) are
// clear, as the gallery's round looks are.
std::string RoundPng(int width, int height, uint32_t argb) {
  BgraImage image{width, height, {}};
  image.bytes.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Integer division: a 48 × 48 look gets corners of 12, the 10 × 16 one gets 2.
  const int corner = std::min(width, height) / 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Both coordinates must be near an edge, so the middle of each side stays opaque; at 48 × 48
      // the clear columns and rows are 0 to 11 and 36 to 47.
      const bool clear = (x < corner || x >= width - corner) && (y < corner || y >= height - corner);
      uint8_t* texel = &image.bytes[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4];
      // Blue comes first in memory: 0xFFF0C020 is stored as 20 C0 F0 FF.
      texel[0] = static_cast<uint8_t>(argb);
      texel[1] = static_cast<uint8_t>(argb >> 8);
      texel[2] = static_cast<uint8_t>(argb >> 16);
      texel[3] = clear ? 0 : static_cast<uint8_t>(argb >> 24);
    }
  const std::vector<uint8_t> png = EncodePng(image);
  return std::string(png.begin(), png.end());
}

// Counts what the page's controls report.
class CountingReceiver : public IGuiEventReceiver {
public:
  void OnMouseEnter(AWidget*) override { ++heard; }
  void OnMouseLeave(AWidget*) override { ++heard; }
  void OnMouseHold(AWidget*) override { ++heard; }
  void OnClick(AWidget*) override { ++heard; }
  void OnButtonDown(AWidget*, int) override { ++heard; }
  void OnButtonUp(AWidget*, int) override { ++heard; }
  void OnButtonClick(AWidget*, int) override { ++heard; }

  // One total over the seven callbacks, for the dialogs and controls share a single receiver.
  size_t heard = 0;
};

// The looks, kinds, strings and emitters the gallery's game page names, on the headless
// back ends: the engine world of the control suites, with values and the loop clock.
class ControlsWorld {
public:
  // Fills the cache, locale and particle slots first, then makes the control registry, and last
  // writes the resource scripts into the memory file system and loads them.
  ControlsWorld() {
    resources::textures.Set({static_cast<ITextureCache*>(&textures), &alive});
    resources::sprites.Set({static_cast<ISpriteCache*>(&sprites), &alive});
    resources::gui.Set({static_cast<IGuiCache*>(&kinds), &alive});
    engine::locale.Set({static_cast<ILocale*>(&locale), &alive});
    engine::particles.Set({static_cast<IParticles*>(&particles), &alive});
    _controls = engine_impl::CreateControlsSystem();
    engine::controls.Set(_controls->GetControls());
    // Reads the slot just set, so it cannot come before it. RunPage later makes controls by the
    // type names registered here.
    RegisterGameControls(*engine::controls.Get());
    // With this value a left press toggles a trophy, so the pointer's clicks change trophy states
    // besides the scripted keys.
    values->CreateValue("use_cheats", core::variant(1));
    // A fixed seed, so that the same layout text meets the same random numbers on each run.
    core::SeedRandom(11);

    struct Look {
      const char* alias;
      int width, height;
      uint32_t argb;
    };
    static const Look kLooks[] = {
        {"trophy_enabled", 48, 48, 0xFFF0C020u},
        {"trophy_disabled", 48, 48, 0xFF8C96A4u},
        {"trophy_denied", 48, 48, 0xFFB03828u},
        {"trophy_hover_enabled", 48, 48, 0xFFFFE070u},
        {"trophy_hover_disabled", 48, 48, 0xFFC8D2DEu},
        {"trophy_hover_denied", 48, 48, 0xFFF07058u},
        {"beam", 24, 160, 0xFF90F0FFu},
        {"circle_piece", 10, 16, 0xFF60E070u},
        {"circle_crest", 14, 24, 0xFFFF5AA0u},
        {"fx_swatch", 48, 48, 0xFFF4B4C0u},
        {"track_fill_v", 24, 200, 0xFF3060FFu},
        {"panel_glass", 32, 32, 0xFF202830u},
    };
    // Each look becomes one texture with a single sprite over the whole image, both under the
    // look's alias: the beam gives a sprite "beam" with rect 0 0 24 160 on beam.png.
    std::string script = "<ResourceScript>";
    for (const Look& look : kLooks) {
      const std::string file = std::string(look.alias) + ".png";
      files->files[file] = RoundPng(look.width, look.height, look.argb);
      script += "<Texture alias=\"" + std::string(look.alias) + "\" file=\"" + file + "\"><Sprite alias=\"" +
                look.alias + "\" rect=\"0 0 " + std::to_string(look.width) + " " + std::to_string(look.height) +
                "\"/></Texture>";
    }
    files->files["graphics.xml"] = script + "</ResourceScript>";
    textures.LoadScript("graphics.xml");
    sprites.LoadScript("graphics.xml");
    // Loaded after the textures and sprites because it names them: the panel takes panel_glass,
    // the vertical bar's discrete takes track_fill_v at that sprite's own 24 × 200.
    files->files["controls.xml"] =
        "<ResourceScript><Panels><Panel kind=\"0\" texture=\"panel_glass\"><Glass tex_rect=\"0 0 32 32\" "
        "margins=\"4 4 -4 -4\" tiled=\"0\"/></Panel></Panels><ProgressBars>"
        "<ProgressBar kind=\"0\" type=\"LINEAR\" width=\"100\" height=\"20\"/>"
        "<ProgressBar kind=\"vertical\" type=\"LINEAR\" width=\"24\" height=\"200\" vertical=\"1\" "
        "fill_speed=\"100\"><Discretes><Discrete sprite=\"track_fill_v\" width=\"24\" height=\"200\"/>"
        "</Discretes></ProgressBar></ProgressBars></ResourceScript>";
    kinds.LoadScript("controls.xml");
    // The winder's time text goes in place of %s: 3909 seconds give "Time 1:05:09".
    locale.strings["gallery_time"] = {"Time %s", {}};
    particles.known = {"trophy_appear", "beam_travel", "progress_bubbles", "rocket_red",
                       "rocket_blue",   "burst_red",   "burst_blue"};
  }
  // Empties the slots in the reverse of the constructor's order, before the members behind them
  // are destroyed. The registry leaves its slot before Destroy ends it, while the resource slots
  // are still filled.
  ~ControlsWorld() {
    engine::controls.Reset();
    _controls->Destroy();
    engine::particles.Reset();
    engine::locale.Reset();
    resources::gui.Reset();
    resources::sprites.Reset();
    resources::textures.Reset();
  }
  // The slots hold addresses of this object's members, and a copy's destructor would empty them
  // while the first object is still in use.
  ControlsWorld(const ControlsWorld&) = delete;
  ControlsWorld& operator=(const ControlsWorld&) = delete;

  // Emitters record every call: only the last frame's are kept, so that thousands of
  // rockets over 60 frames stay small.
  void ForgetCalls() { particle_calls.clear(); }

  // Declaration order matters from here on: members are built from top to bottom and destroyed
  // from the bottom up, so each cache stands after the members whose address it takes, and the
  // call list before the particles that are given it.
  ScopedMemoryFileSystem files;
  ScopedHeadlessGraphics graphics;
  ScriptedInput input;
  FakeClocks clocks;
  ScopedValuesSystem values;
  // The liveness flag of every slot and cache pair in this class. Nothing here clears it; the
  // destructor empties the slots instead.
  bool alive = true;
  resources_impl::CXmlCache xml{true};
  resources_impl::CTextureCache textures{nullptr, false, {&xml, &alive}};
  resources_impl::CSpriteCache sprites{nullptr, false, 60.0f, {&xml, &alive}, {}, {&textures, &alive}};
  resources_impl::CGuiCache kinds{nullptr, {&xml, &alive}, {&textures, &alive}};
  FakeLocale locale;
  ScopedReceivers receivers;
  CallList particle_calls;
  FakeParticles particles{particle_calls};
  CountingReceiver receiver;

private:
  core::singleton_ptr<engine_impl::IControlsProvider> _controls;
};

// The page's game controls, by type, over every dialog.
struct PageControls {
  std::vector<std::shared_ptr<CGuiTrophy>> trophies;
  std::vector<std::shared_ptr<CGuiBeam>> beams;
  std::vector<std::shared_ptr<CGuiTimeWinder>> winders;
  std::vector<std::shared_ptr<CGuiProgressBar>> bars;
  std::vector<std::shared_ptr<CGuiCircleProgressBarWidget>> circles;
  std::vector<std::shared_ptr<CFireworksWidget>> shows;
  std::vector<std::shared_ptr<AWidget>> pointed;  // every game control, for the pointer

  // Walks the tree depth first, so the lists keep the order of the children, by which PressKeys
  // picks trophies. A null child fails each cast and is passed over. Shows are not gathered here,
  // because RunPage fills that list itself.
  void Collect(const std::shared_ptr<AWidget>& widget) {
    if (auto t = std::dynamic_pointer_cast<CGuiTrophy>(widget)) trophies.push_back(t);
    if (auto b = std::dynamic_pointer_cast<CGuiBeam>(widget)) beams.push_back(b);
    if (auto w = std::dynamic_pointer_cast<CGuiTimeWinder>(widget)) winders.push_back(w);
    if (auto p = std::dynamic_pointer_cast<CGuiProgressBar>(widget)) bars.push_back(p);
    if (auto c = std::dynamic_pointer_cast<CGuiCircleProgressBarWidget>(widget)) circles.push_back(c);
    // Progress emitters and areas are gathered for the pointer alone; plain progress bars are left
    // out, so the pointer is not aimed at them.
    if (std::dynamic_pointer_cast<CGuiTrophy>(widget) || std::dynamic_pointer_cast<CGuiBeam>(widget) ||
        std::dynamic_pointer_cast<CGuiTimeWinder>(widget) || std::dynamic_pointer_cast<CGuiProgressEmitter>(widget) ||
        std::dynamic_pointer_cast<CGuiArea>(widget) || std::dynamic_pointer_cast<CGuiCircleProgressBarWidget>(widget))
      pointed.push_back(widget);
    if (auto container = std::dynamic_pointer_cast<AWidgetContainer>(widget))
      for (size_t i = 0; i < container->GetChildCount(); ++i) Collect(container->GetChild(i));
  }
};

// The page's keys, by frame: T, B, W, P twice and O, G three times, K and X.
void PressKeys(int frame, PageControls& page) {
  // Indexed by (frame - 18) / 12: frame 18 takes 30, frame 30 takes 100, frame 42 takes 0.
  constexpr float kCircleValues[] = {30.0f, 100.0f, 0.0f};
  switch (frame) {
    case 1:
      // Splits the trophies by index into three fates. Of four, 1 is won at once, 2 is denied, and
      // 0 and 3 are left for the animated win on frame 5.
      for (size_t i = 0; i < page.trophies.size(); ++i) {
        if (i % 3 == 1) page.trophies[i]->Enable(true);
        if (i % 3 == 2) page.trophies[i]->Deny();
      }
      break;
    case 5:
      // A denied trophy gets the call too, but stays denied until Disable.
      for (const auto& trophy : page.trophies)
        if (!trophy->IsEnabled()) trophy->Enable(false);
      break;
    case 8:
      for (const auto& beam : page.beams) beam->Show(true, true);
      break;
    case 10:
      for (const auto& winder : page.winders) winder->WindTo(core::variant(3909.0f), true, false);
      break;
    case 12:
    case 14:
      // Counts from the target, not the shown value, so the second press adds up even while the
      // bar is still filling: a target of 0 goes to 25, then 50, and frame 16 takes it back to 25.
      for (const auto& bar : page.bars) bar->SetValue(std::min(100.0f, bar->GetTarget() + 25.0f), true);
      break;
    case 16:
      for (const auto& bar : page.bars) bar->SetValue(std::max(0.0f, bar->GetTarget() - 25.0f), true);
      break;
    case 18:
    case 30:
    case 42:
      for (const auto& circle : page.circles) circle->SetValue(kCircleValues[(frame - 18) / 12], false);
      break;
    case 20:
      for (const auto& show : page.shows) show->Start(true);
      break;
    case 40:
      // Lost again mid-animation, then won at once.
      for (const auto& trophy : page.trophies) trophy->Disable();
      // Disable also lifts a denial, so the trophy denied on frame 1 can be won here.
      for (const auto& trophy : page.trophies) trophy->Enable(true);
      break;
    case 50:
      for (const auto& show : page.shows) show->Cancel();
      break;
    default:
      break;
  }
}

// A widget's centre as a pointer place; far off screen when the layout's numbers are not.
void PointerAt(const AWidget& widget, int& x, int& y) {
  // Converting a NaN, an infinity or a float outside int's range to int is undefined behaviour, so
  // the value is tested and clamped first: 1e30 becomes 100000, nan becomes -100000.
  const auto place = [](float v) {
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -100000.0f, 100000.0f)) : -100000;
  };
  // The sum is tested as a whole, so a finite position with an infinite width is caught too.
  x = place(widget.GetX() + widget.GetWidth() / 2.0f);
  y = place(widget.GetY() + widget.GetHeight() / 2.0f);
}

std::string Broken(int frame, const PageControls& page) {
  for (const auto& circle : page.circles) {
    const float shown = circle->GetShownValue();
    // Written as a negation because comparisons with NaN are false: a NaN fails here, while a test
    // for below 0 or above 100 would let it through.
    if (!(shown >= 0.0f && shown <= 100.0f))
      return "frame " + std::to_string(frame) + ": circle bar '" + circle->GetId() + "' shows " + std::to_string(shown);
  }
  for (const auto& show : page.shows)
    for (const FireworkInstance& rocket : show->GetRockets())
      if (rocket.flight) {
        const core::vec2 at = rocket.flight->GetPosition();
        if (!std::isfinite(at.x) || !std::isfinite(at.y))
          return "frame " + std::to_string(frame) + ": a rocket of '" + show->GetId() + "' is at no finite place";
      }
  return "";
}

// The types a page's game part is made of: the six, and the bar a progress emitter reads.
bool InGamePart(const std::string& type) {
  static const char* const kTypes[] = {"TIMEWINDER",        "TROPHY",     "BEAM", "PROGRESSEMITTER", "AREA",
                                       "CIRCLEPROGRESSBAR", "PROGRESSBAR"};
  for (const char* known : kTypes)
    if (type == known) return true;
  return false;
}

// Counts the content check refuses: a page beyond them is read but not played, since it
// would only measure the machine.
constexpr float kMostRocketsABatch = 4096.0f;
constexpr float kMostPieces = 8192.0f;

// Decides from the attributes alone, before a world is built, so a huge count costs no more than
// the read. A NaN count compares false and the page is played, which leaves the mending to the
// reader.
bool BeyondTheCounts(const CXmlNode& root) {
  const CXmlNodeList shows = root.GetNodes("Fireworks");
  for (unsigned i = 0; i < shows.GetCount(); ++i)
    if (shows.GetNode(i).GetAttributeFloat("fireworks_count", 0.0f) > kMostRocketsABatch) return true;
  const CXmlNodeList circles = root.GetNodes("Dialogs/*/Control[@type='CIRCLEPROGRESSBAR']");
  for (unsigned i = 0; i < circles.GetCount(); ++i) {
    const CXmlNode circle = circles.GetNode(i);
    const core::vec2 angles = circle.GetAttributeVec2("angles", core::vec2(0.0f, 360.0f));
    const float step = circle.GetAttributeFloat("discret_angle", 1.0f);
    // Beyond an int the bar refuses the count itself, with an error line.
    const double count = std::fabs(static_cast<double>(angles.y) - angles.x) / step;
    // A full circle by 0.25 is 1440 pieces and is played; by 0.0001 it is about 3.6 million and is
    // not. By 1e-30 the count is past INT_MAX and the page is played again, to reach the bar's own
    // refusal. Steps of 0, below 0 or NaN fail the first test and are played too.
    if (step > 0.0f && count > kMostPieces && count < static_cast<double>(INT_MAX)) return true;
  }
  return false;
}

std::string RunPage(const CXmlNode& root, GameControlsSeen& seen) {
  // The answer is the same as for a good run and seen is left untouched, so a suite that must know
  // the page was played has to look at the counts.
  if (BeyondTheCounts(root)) return "";
  // Declared before the dialogs and the page's lists, hence destroyed after them: the slots are
  // still filled while the widgets go.
  ControlsWorld world;
  // Only the game's part of each dialog, through the registry as a dialog makes it: the
  // engine's own controls have their own harnesses.
  CXmlFile frame_file;
  // Every dialog is built from this fixed frame, so a damaged position or size on the layout's own
  // dialog element has no effect here.
  frame_file.LoadData("page.xml",
                      read_data_ptr(new StringReadData(
                          R"(<Dialog id="page" left="0" top="0" width="1024" height="768" visible="1"/>)")));
  std::vector<std::shared_ptr<CGuiDialog>> dialogs;
  const CXmlNodeList elements = root.GetNodes("Dialogs/*");
  for (unsigned i = 0; i < elements.GetCount(); ++i) {
    auto dialog = std::make_shared<CGuiDialog>(frame_file.GetNode("/*"), &world.receiver, AWidget::Opened);
    const CXmlNodeList controls = elements.GetNode(i).GetNodes("Control");
    for (unsigned c = 0; c < controls.GetCount(); ++c) {
      const CXmlNode control = controls.GetNode(c);
      if (!InGamePart(control.GetAttribute("type"))) continue;
      AWidget* made = engine::controls->CreateControl(control, &world.receiver);
      if (!made) continue;
      const std::shared_ptr<AWidget> owned(made);
      // The local pointer ends with this turn of the loop; from here on the dialog keeps the
      // control alive.
      owned->SetParent(dialog.get());
    }
    dialogs.push_back(std::move(dialog));
  }
  PageControls page;
  const CXmlNodeList shows = root.GetNodes("Fireworks");
  for (unsigned i = 0; i < shows.GetCount(); ++i) {
    page.shows.push_back(std::make_shared<CFireworksWidget>(shows.GetNode(i), kFireworksOrder));
    if (!dialogs.empty()) dialogs.front()->AddChild(page.shows.back());
  }
  for (const auto& dialog : dialogs) page.Collect(dialog);
  // Filled before the first frame, so these counts stand even when a frame fails or throws.
  seen.trophies = page.trophies.size();
  seen.beams = page.beams.size();
  seen.winders = page.winders.size();
  seen.bars = page.bars.size();
  seen.circles = page.circles.size();
  seen.shows = page.shows.size();

  std::string problem;
  for (int frame = 0; frame < kGameControlsFrames && problem.empty(); ++frame) {
    PressKeys(frame, page);
    int x = 0, y = 0;
    // Two frames a control: frames 0 and 1 point at the first, 2 and 3 at the second. Sixty frames
    // make thirty stops, so on a page with more controls the rest are not pointed at. With none,
    // the pointer rests at 0, 0.
    if (!page.pointed.empty()) PointerAt(*page.pointed[static_cast<size_t>(frame / 2) % page.pointed.size()], x, y);
    world.input.MoveTo(x, y);
    // Left pressed and let go on one control, then right on the next.
    world.input.Hold(frame % 4 < 2 ? 0 : 1, frame % 2 == 0);
    world.input.Frame();
    // Moved before the updates, so a control reading the loop clock sees the same step as its dt.
    FakeClocks::loop_ms += kFrameMs;
    const float dt = static_cast<float>(kFrameMs) / 1000.0f;
    for (const auto& dialog : dialogs) {
      dialog->ProcessInput(dt);
      dialog->Update(dt);
      dialog->Render();
    }
    // Shows outside any dialog run on their own.
    if (dialogs.empty())
      for (const auto& show : page.shows) {
        show->Update(dt);
        show->Render();
      }
    // A peak over the frames, so the later Cancel does not lower it.
    for (const auto& show : page.shows) seen.most_rockets = std::max(seen.most_rockets, show->GetRockets().size());
    for (const auto& circle : page.circles) {
      size_t shown = 0;
      for (const auto& piece : circle->GetPieces()) shown += piece->IsVisible() ? 1 : 0;
      seen.most_pieces = std::max(seen.most_pieces, shown);
    }
    world.ForgetCalls();
    problem = Broken(frame, page);
  }
  seen.events = world.receiver.heard;
  // Ends the win animations still running; the update of 0 seconds then lets the trophies act on
  // it without moving time on. A run that stopped at a problem comes through here as well.
  for (const auto& trophy : page.trophies) trophy->FinishEnabling();
  for (const auto& dialog : dialogs) dialog->Update(0.0f);
  return problem;
}

}  // namespace

// Turns a run's problem, a fatal report or a standard exception into text, so a suite compares
// strings instead of dying. The counts go to a local when the caller passes no place for them.
std::string RunGameControlsLayoutText(const std::string& text, GameControlsSeen* seen) {
  GameControlsSeen ignored;
  try {
    CXmlFile file;
    // As the XML cache reads a layout: a text that does not parse is an empty document.
    file.LoadData(kControlsLayoutName, read_data_ptr(new StringReadData(text)));
    return RunPage(file.GetNode("/*"), seen ? *seen : ignored);
  } catch (const core::crush_exception& failure) {
    return std::string("a fatal report: ") + failure.what();
  } catch (const std::exception& failure) {
    return std::string("an exception: ") + failure.what();
  }
}

std::string CheckGameControlsLayoutInput(const uint8_t* data, size_t size) {
  ScopedRecordingLog log;
  DebugCapture quiet;
  ScopedSilentFailures silent;
  // Built from pointer and length, so zero bytes inside the input do not cut the text short.
  return RunGameControlsLayoutText(std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace zant::test
