/*
 * Turns a script text into a played dialog and answers the first problem met, or an empty string.
 * RunIntroLayoutText filters and parses the text, prepares the data folder and starts the engine;
 * Play then runs the frames, the click and Escape, and inspects the fader, the noted view calls
 * and the audio calls. Later checks run only while no problem is set, so the earliest one is kept.
 */
#include "IntroLayoutHarness.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <vector>

#include "IntroDoubles.h"
#include "controls/game_controls.h"
#include "controls/screen_fader.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "resources/ISoundCache.h"
#include "resources/resources.h"
#include "scenes/common/intro_dialog.h"
#include "scenes/common/timeline.h"
#include "support/DebugCapture.h"
#include "support/LayoutRun.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingAudio.h"
#include "support/RecordingLog.h"
#include "support/SceneFrames.h"
#include "support/SilentFailures.h"
#include "support/TestImages.h"
#include "systems/IControls.h"
#include "systems/engine.h"
#include "tools/common/ProgramDesc.h"
#include "xml/CXmlFile.h"

namespace zant::test {

namespace {

constexpr const char* kSheet = "Textures/intro_harness.png";
// Bounds the sheet's script however many names a mutated text holds.
constexpr size_t kMostSprites = 64;
constexpr float kFrameStep = 1.0f / 60.0f;
// After Escape the closing transformation, if any, has this long to end.
constexpr int kFramesToClose = 120;

// One sheet with a sprite for every name the script gives a picture's item or a control.
void WriteSprites(const TempFolder& data, const std::string& text) {
  // A name with other characters or over 64 long gets no sprite: alias="one" matches,
  // alias="Music/theme.ogg" does not because of the slash. The narrow character set also lets
  // names go into the XML below unescaped.
  static const std::regex named(R"re(\b(alias|sprite)\s*=\s*"([A-Za-z0-9_.\-]{1,64})")re");
  std::set<std::string> sprites;
  // The set drops repeats, so the limit counts distinct names, not matches.
  for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end && sprites.size() < kMostSprites; ++it)
    sprites.insert((*it)[2].str());
  const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(16, 16));
  WriteDataFile(data.Path() + "/" + kSheet, std::string(png.begin(), png.end()));
  std::string script = std::string("<ResourceScript><Texture alias=\"intro_harness\" file=\"") + kSheet + "\">";
  // The sprites all share the whole 16 by 16 image, so the rect must fit the pattern made above.
  for (const std::string& name : sprites) script += "<Sprite alias=\"" + name + "\" rect=\"0 0 16 16\"/>";
  script += "</Texture></ResourceScript>";
  WriteDataFile(data.Path() + "/Settings/graphics.xml", script);
}

// Relies on the words View and Alpha containing neither nan nor inf, so a match can only come from
// a number.
bool NamesNonFinite(const std::string& call) {
  return call.find("nan") != std::string::npos || call.find("inf") != std::string::npos;
}

// A dialog without a fader has no problem to report.
std::string IntroFaderProblem(const CScreenFader* fader) {
  return fader ? zant::test::FaderProblem(fader->GetSpeed(), fader->GetAlpha(), "intro") : std::string();
}

// Needs frames of at least 1, as the click frame is a remainder by it. The audio recorder is
// declared outside the inner block, so it outlives the dialog and its calls can be read at the
// end.
std::string Play(const zant::CXmlNode& node, int sound_group, int frames, unsigned seed, IntroLayoutSeen& seen) {
  ScopedRecordingAudio audio;
  const core::singleton_ptr<ILog> old_log = kernel::log.Slot();
  std::string problem;
  {
    ScopedRecordingLog log;
    ScopedIntroDoubles doubles;
    // Group 0 means a generated folder, for which no sound group is loaded.
    if (sound_group > 0 && resources::sounds.IsAlive()) resources::sounds->LoadGroup(sound_group);
    auto dialog = std::make_shared<CIntroDialog>(node, nullptr);
    dialog->Open();
    // The same seed and length give the same click: seed 1000 over 600 frames clicks at frame 400,
    // counted from 0. A dialog that closes earlier is never clicked.
    const int click_frame = static_cast<int>(seed % static_cast<unsigned>(frames));
    SceneFrameOptions options;
    options.until_stopped = true;
    options.before_frame = [&](int frame) {
      // Checked ahead of each frame, so a bad value is caught even if a later frame overwrites it.
      if (problem.empty()) problem = IntroFaderProblem(dialog->GetFader().get());
      if (frame != click_frame) return;
      // Noted before the click, which may itself move the timeline past the skip point.
      seen.skipped = dialog->GetTimeline() && dialog->IsVisible() && !dialog->IsSnapshotShown() &&
                     dialog->GetTimeline()->HasSkipPointAhead();
      dialog->OnClick(nullptr);
    };
    seen.frames = static_cast<int>(RunSceneFrames(*dialog, frames, kFrameStep, options).size());
    // Must be read before Escape is sent below, or it could not tell the two ways of closing
    // apart.
    seen.closed_itself = !dialog->IsVisible();
    if (dialog->IsVisible()) {
      doubles.keys().pressed.insert(keys::kEscape);
      RunSceneFrames(*dialog, 1, kFrameStep);
      // The keyboard double reports a held key as pressed on each frame, so Escape is taken out
      // after one. The 120 frames that follow make 2 seconds.
      doubles.keys().pressed.clear();
      RunSceneFrames(*dialog, kFramesToClose, kFrameStep);
      if (dialog->IsVisible() && problem.empty()) problem = "the dialog is still open after Escape";
    }
    // The check inside the loop runs before a frame, so the state left by the last one is looked
    // at here.
    if (problem.empty()) problem = IntroFaderProblem(dialog->GetFader().get());
    for (const std::string& call : doubles.graphics().calls)
      if (problem.empty() && NamesNonFinite(call)) problem = "the view call " + call;
    seen.warnings = static_cast<int>(log->Lines("Warning").size() + log->Lines("Error").size());
    // The count is added to, unlike the fields assigned above, so a caller should pass a fresh
    // struct for each run.
    for (const std::string& line : log->Lines("Trace"))
      if (line.find("Intro error") != std::string::npos ||
          line.find("unknown time line event type") != std::string::npos)
        ++seen.intro_errors;
    dialog.reset();
  }
  // Done after the block has destroyed the recording log and the doubles.
  kernel::log.Set(old_log);
  if (problem.empty()) problem = ChannelProblem(audio->Calls());
  return problem;
}

}  // namespace

std::string RunIntroLayoutText(const std::string& text, IntroLayoutSeen* seen, const IntroLayoutRun& run) {
  IntroLayoutSeen ignored;
  // Lets the code below write its findings whether or not the caller wants them. A text dropped
  // before Play leaves the struct untouched, so frames stays 0, by which the mutation suite counts
  // what really ran.
  IntroLayoutSeen& out = seen ? *seen : ignored;
  // Not worth an engine start for every other input of the fuzz target.
  if (text.find("<IntroDialog") == std::string::npos && text.find("<OutroDialog") == std::string::npos)
    return std::string();
  return RunCatchingFailures([&] {
    // Shipped XML that does not parse is fatal by design: such a mutant says nothing.
    CXmlFile file;
    if (!file.LoadData("Settings/Scenes/Common/intro_dialog.xml", read_data_ptr(new StringReadData(text))))
      return std::string();
    CXmlNode node = file.GetNode("/Dialogs/IntroDialog");
    // The sound group of the intro; the outro uses 5. It reaches Play only with a real data
    // folder.
    int group = 4;
    if (!node.IsValid()) {
      node = file.GetNode("/Dialogs/OutroDialog");
      group = 5;
    }
    if (!node.IsValid()) return std::string();
    // Declared before the engine, so the folders are destroyed after it.
    const LayoutRunFolders folders;
    const bool content = !run.data_folder.empty();
    if (!content) WriteSprites(folders.data, text);
    const LayoutEngine engine(content ? run.data_folder : folders.data.Path(), [content](EngineDesc& desc) {
      // Runs before the texture script is named, so that name holds for both kinds of folder.
      if (content) tools::FillScriptNames(desc);
      desc.resources.textures.script = "Settings/graphics.xml";
    });
    RegisterGameControls(*engine::controls.Get());
    // At least one frame, which keeps the remainder in Play defined. Hashing the text makes the
    // click frame repeatable for a given input with the same library.
    return Play(node, content ? group : 0, std::max(1, run.frames),
                static_cast<unsigned>(std::hash<std::string>()(text)), out);
  });
}

std::string CheckIntroLayoutInput(const uint8_t* data, size_t size) {
  DebugCapture quiet;
  ScopedSilentFailures silent;
  // The size is passed along, so zero bytes in the input do not cut the text short.
  return RunIntroLayoutText(std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace zant::test
