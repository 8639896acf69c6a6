// The intro dialog on the whole engine over the built resources.pak (null device, recording
// off), playing a 60 s script of its own: six pictures, an image, a label, a full-screen
// click zone and a fader, with moves, zooms, fades, a looping transformation, typing and
// fader fades every few seconds, its only skip point at 59.95 s and a last event after it.
// A skip to that point (one update: the draw into the render target, the mute, 600 passes
// of 0.1 s with the children's updates, the unmute) against 600 ordinary 0.1 s updates of
// the same script (wanted: at most 1.2 times their time). Both sides reopen the dialog
// first, which replays the script from 0; the skip's transition is then let run out
// outside the timing. The script plays no sound: a skip starts none,
// and sounds started only on the baseline's side would flatter the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchEngine.h"
#include "RatioReporter.h"
#include "controls/game_controls.h"
#include "gui/AWidget.h"
#include "gui/CGuiDialogEx.h"
#include "scenes/common/common_dialogs.h"
#include "scenes/common/intro_dialog.h"
#include "scenes/common/timeline.h"
#include "scenes/game/depots/depot_providers.h"
#include "systems/IMagic.h"
#include "systems/engine.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace {

constexpr int kPictures = 6;
constexpr int kSegments = 12;  // 5 s each
constexpr float kSegment = 5.0f;
constexpr int kPasses = 600;
constexpr float kPass = 0.1f;
constexpr float kFrame = 1.0f / 60.0f;
// Reached in the last of the 600 passes of 0.1 s, whatever their float sum does.
constexpr float kSkipPoint = 59.95f;
// Longer than the default skip transition (0.5 s).
constexpr float kTransitionEnd = 1.0f;

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string Event(const std::string& type, float time, const std::string& ids, const std::string& rest = "",
                  const std::string& body = "") {
  std::string event = "<Event type=\"" + type + "\" time=\"" + Number(time) + "\" ids=\"" + ids + "\" " + rest;
  return event + (body.empty() ? "/>" : ">" + body + "</Event>");
}

std::string ScriptXml() {
  std::string xml = R"(<Dialogs><IntroDialog id="bench_intro" left="0" top="0" width="1024" height="768">)";
  for (int i = 0; i < kPictures; ++i)
    xml += "<Picture id=\"p" + std::to_string(i) + "\" pos=\"" + Number(40.0f + 150.0f * i) +
           " 80\"><Layer><Item type=\"sprite\" alias=\"panel_glass\" width=\"140\" height=\"200\"/>"
           "<Item type=\"sprite\" alias=\"icon_heart\" offset=\"40 60\" width=\"48\" height=\"48\"/></Layer></Picture>";
  xml += R"(<Control type="IMAGE" id="image" sprite="panel_glass" left="100" top="420" width="300" height="200"/>)"
         R"(<Control type="LABEL" id="caption" string="gallery_panels" style="caption" left="460" top="480"/>)"
         R"(<Control type="AREA" id="skip_area" left="0" top="0" width="1024" height="768"/>)"
         R"(<Fader id="fader" fade="0"/><Timeline>)";
  xml += Event("transform", 0.0f, "p5 image", "",
               R"(<Transformation duration="2" ani_mode="PINGPONG LOOP"><Transparency>)"
               R"(<Point t="0" alpha="0"/><Point t="2" alpha="0.5"/></Transparency></Transformation>)");
  for (int k = 0; k < kSegments; ++k) {
    const float t = kSegment * static_cast<float>(k);
    const std::string a = "p" + std::to_string(k % kPictures);
    const std::string b = "p" + std::to_string((k + 1) % kPictures);
    const std::string c = "p" + std::to_string((k + 2) % kPictures);
    xml += Event("show", t, a + " " + b + " " + c);
    xml += Event("move", t, a + " caption", "from=\"0 0\" to=\"60 40\" duration=\"4\"");
    xml += Event("scale", t + 0.5f, b, "from=\"0\" to=\"-0.5\" duration=\"3\"");
    xml += Event("fade", t + 1.0f, c + " image", "from=\"0\" to=\"0.6\" duration=\"3.5\"");
    xml += Event("fade", t + 1.5f, "fader",
                 k % 2 == 0 ? "from=\"0\" to=\"0.3\" duration=\"2\"" : "from=\"0.3\" to=\"0\" duration=\"2\"");
    xml += Event("type_label", t + 2.5f, "caption", "", R"(<Typing duration="2"/>)");
    xml += Event("hide", t + 4.5f, c);
  }
  xml += Event("set_skip_point", kSkipPoint, "");
  xml += Event("hide", 61.0f, "p0 p1 p2 p3 p4 p5");
  return xml + "</Timeline></IntroDialog></Dialogs>";
}

struct BenchIntro {
  BenchIntro() {
    const zant::CXmlFile file(ScriptXml(), true);
    dialog = std::make_shared<CIntroDialog>(file.GetNode("Dialogs").GetChild("IntroDialog"), nullptr);
    area = dialog->FindWidget<zant::AWidget>("skip_area");
  }
  // From the start, as a second opening replays it.
  void Reopen() {
    dialog->CloseNow();
    dialog->Open();
  }

  std::shared_ptr<CIntroDialog> dialog;
  std::shared_ptr<zant::AWidget> area;
};

BenchIntro* g_intro = nullptr;

void BM_SkipToLastSkipPoint(benchmark::State& state) {
  BenchIntro& intro = *g_intro;
  for (auto _ : state) {
    intro.Reopen();
    intro.dialog->OnClick(intro.area.get());
    intro.dialog->Update(kFrame);
    state.PauseTiming();
    if (intro.dialog->GetTimeline()->GetTime() < kSkipPoint) state.SkipWithError("the skip did not reach its point");
    // The transition's end, untimed: a click during it would be ignored.
    intro.dialog->Update(kTransitionEnd);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SkipToLastSkipPoint)->Unit(benchmark::kMicrosecond);

void BM_OrdinaryUpdates(benchmark::State& state) {
  BenchIntro& intro = *g_intro;
  for (auto _ : state) {
    intro.Reopen();
    for (int i = 0; i < kPasses; ++i) intro.dialog->Update(kPass);
  }
  benchmark::DoNotOptimize(intro.dialog->GetTimeline()->GetTime());
  if (!intro.dialog->IsOpened()) state.SkipWithError("the script ended before its last event");
}
BENCHMARK(BM_OrdinaryUpdates)->Unit(benchmark::kMicrosecond);

// The elements each part of the registry builds from the common layouts.
const char* const kFirstPart[] = {"GameTopPanel", "PauseDialog", "HelpDialog", "EpochSelectorDialog"};
const char* const kSecondPart[] = {"CityHintDialog",     "InfoHintDialog",     "TrophyHintDialog",
                                   "GameModeHintDialog", "TutorialHintDialog", "TutorialVideoHintDialog"};

template <size_t N>
bool AllShipped(const char* const (&elements)[N]) {
  const zant::xml_file_ptr file(new zant::CXmlFile(CCommonDialogs::kCommonDialogsFile, false));
  const zant::CXmlNode root = file->GetNode("Dialogs");
  for (const char* element : elements)
    if (!root.GetChild(element).IsValid()) return false;
  return true;
}

void RegistryLoad(benchmark::State& state, int part) {
  if (!(part == 1 ? AllShipped(kFirstPart) : AllShipped(kSecondPart)))
    state.SkipWithError("the shipped common layouts lack an element of the part");
  const auto load = [part] {
    CCommonDialogs dialogs;
    dialogs.Load(part);
    benchmark::DoNotOptimize(dialogs.GetPauseDialog());
  };
  // The first build fills the texture, sprite and clip caches, which the game does once.
  load();
  for (auto _ : state) load();
}

template <size_t N>
void PlainBuild(benchmark::State& state, const char* const (&elements)[N]) {
  if (!AllShipped(elements)) state.SkipWithError("the shipped common layouts lack an element of the part");
  const auto build = [&elements] {
    const zant::xml_file_ptr file(new zant::CXmlFile(CCommonDialogs::kCommonDialogsFile, false));
    const zant::CXmlNode root = file->GetNode("Dialogs");
    std::shared_ptr<zant::CGuiDialogEx> dialogs[N];
    for (size_t i = 0; i < N; ++i)
      dialogs[i] = std::make_shared<zant::CGuiDialogEx>(root.GetChild(elements[i]), nullptr, zant::AWidget::Closed);
    benchmark::DoNotOptimize(dialogs[0]);
  };
  build();
  for (auto _ : state) build();
}

void BM_RegistryLoadPartOne(benchmark::State& state) { RegistryLoad(state, 1); }
BENCHMARK(BM_RegistryLoadPartOne)->Unit(benchmark::kMicrosecond);
void BM_PlainBuildPartOne(benchmark::State& state) { PlainBuild(state, kFirstPart); }
BENCHMARK(BM_PlainBuildPartOne)->Unit(benchmark::kMicrosecond);
void BM_RegistryLoadPartTwo(benchmark::State& state) { RegistryLoad(state, 2); }
BENCHMARK(BM_RegistryLoadPartTwo)->Unit(benchmark::kMicrosecond);
void BM_PlainBuildPartTwo(benchmark::State& state) { PlainBuild(state, kSecondPart); }
BENCHMARK(BM_PlainBuildPartTwo)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  zant::bench::BenchArgs args = zant::bench::ParseBenchArgs(argc, argv);
  zant::bench::BenchEngine engine;
  if (!engine.StartOrReport(args.pak, false, "zant_bench_common_dialogs")) return 1;
  RegisterGameControls(*zant::engine::controls.Get());
  // What the start-up has made before the shared dialogs: every emitter loaded, and the
  // player's record, whose resource values the top panel's counters show.
  if (zant::engine::magic.IsAlive())
    zant::engine::magic->LoadFiles(zant::engine::magic->OpenScript("Settings/particles.xml"));
  CreateUser();
  int status = 0;
  {
    BenchIntro intro;
    g_intro = &intro;
    int rest_count = static_cast<int>(args.rest.size());
    // Ratios of rates: 1 / 1.2 is "at most 1.2 times the ordinary updates' time".
    // 1 / 1.5: the registry's parts at most 1.5 times the plain build's time.
    status = zant::bench::RunRatioBenchmarks(
        rest_count, args.rest.data(),
        {{"skip to the last skip point / 600 ordinary 0.1 s updates", "BM_SkipToLastSkipPoint", "BM_OrdinaryUpdates",
          1.0 / 1.2},
         {"registry Load(1) / plain dialogs of part 1", "BM_RegistryLoadPartOne", "BM_PlainBuildPartOne", 1.0 / 1.5},
         {"registry Load(2) / plain dialogs of part 2", "BM_RegistryLoadPartTwo", "BM_PlainBuildPartTwo", 1.0 / 1.5}});
    g_intro = nullptr;
  }
  DestroyUser();
  engine.Stop();
  return status;
}
