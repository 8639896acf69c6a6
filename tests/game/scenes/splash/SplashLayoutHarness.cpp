/*
 * Runs the splash scene over one text and returns an empty string or the first problem met.
 * RunSplashLayoutText cuts the text into layout and list, drops it when either part does not
 * parse, and writes both into a temporary data folder. WriteNamedFiles adds the pictures and the
 * sprite script before RunScene starts the engine on that folder. RunScene watches the faders
 * during the frames, the scene's outcome after them and the recorded audio calls last, so an
 * earlier problem hides later ones.
 */
#include "SplashLayoutHarness.h"

#include <memory>
#include <regex>
#include <set>
#include <vector>

#include "IGameInit.h"
#include "controls/screen_fader.h"
#include "kernel/ContentPath.h"
#include "scenes/splash/init_dialog.h"
#include "scenes/splash/splash_dialog.h"
#include "scenes/splash/splash_scene.h"
#include "support/DebugCapture.h"
#include "support/LayoutRun.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingAudio.h"
#include "support/SceneFrames.h"
#include "support/SilentFailures.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"
#include "xml/CXmlFile.h"

namespace zant::test {

namespace {

constexpr const char* kLayoutEnd = "</Splash>";
constexpr const char* kPictureSheet = "Textures/splash_harness.png";
// Applied to files and to sprites separately; names past the limit are ignored, which bounds the
// disk work for one input.
constexpr size_t kMostNamedFiles = 32;

// The 21 steps of the game's start-up, noted.
class StepsInit : public IGameInit {
public:
  // RunScene builds its expected steps from its own 21, so the two numbers change together.
  int GetInitStepCount() override { return 21; }
  void InitStep(int step) override { steps.push_back(step); }
  std::vector<int> steps;
};

// As the XML cache reads a file: true when it parses (an absent part is an absent file).
bool Parses(const char* name, const std::string& text) {
  if (text.empty()) return true;
  CXmlFile file;
  return file.LoadData(name, read_data_ptr(new StringReadData(text)));
}

// Bytes go out lowest first, as B, G, R, A: 0xFF80C040 is stored as 40 C0 80 FF.
std::vector<uint8_t> FlatPng(int width, int height, uint32_t argb) {
  BgraImage image{width, height, {}};
  image.bytes.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t at = 0; at < image.bytes.size(); at += 4) {
    image.bytes[at] = static_cast<uint8_t>(argb);
    image.bytes[at + 1] = static_cast<uint8_t>(argb >> 8);
    image.bytes[at + 2] = static_cast<uint8_t>(argb >> 16);
    image.bytes[at + 3] = static_cast<uint8_t>(argb >> 24);
  }
  return EncodePng(image);
}

// A picture at every file the texts name (where a name may lead), and one sheet with a
// sprite for every sprite name, so the items and the image control can really show.
void WriteNamedFiles(const TempFolder& data, const std::string& texts) {
  // Group 1 is the attribute and group 2 its value. At least one character is required, so
  // name.back() below has something to read.
  static const std::regex named(R"re(\b(file|video|sprite)\s*=\s*"([^"<>]{1,200})")re");
  // Only characters that need no XML escaping, because the sprite names are pasted straight into
  // the script.
  static const std::regex alias(R"([A-Za-z0-9_.\-]{1,64})");
  const std::vector<uint8_t> png = FlatPng(16, 16, 0xFF80C040u);
  const std::string picture(png.begin(), png.end());
  std::set<std::string> files;
  std::set<std::string> sprites;
  for (std::sregex_iterator it(texts.begin(), texts.end(), named), end; it != end; ++it) {
    std::string name = (*it)[2].str();
    if ((*it)[1] == "sprite") {
      if (std::regex_match(name, alias) && sprites.size() < kMostNamedFiles) sprites.insert(name);
      continue;
    }
    // Done before the path check and the set, so the name checked is the name written, and both
    // slash styles of one path make one entry.
    for (char& c : name) c = c == '\\' ? '/' : c;
    if (!kernel::IsSafeContentPath(name) || name.back() == '/' || files.size() >= kMostNamedFiles) continue;
    if (name.rfind("Settings/", 0) == 0) continue;  // the two files and the sheet's script stay as written
    files.insert(name);
  }
  // The extension plays no part: a sound or video named in the text also gets these PNG bytes.
  for (const std::string& name : files) WriteDataFile(data.Path() + "/" + name, picture);
  WriteDataFile(data.Path() + "/" + kPictureSheet, picture);
  std::string script = std::string("<ResourceScript><Texture alias=\"splash_harness\" file=\"") + kPictureSheet + "\">";
  for (const std::string& name : sprites) script += "<Sprite alias=\"" + name + "\" rect=\"0 0 16 16\"/>";
  script += "</Texture></ResourceScript>";
  WriteDataFile(data.Path() + "/Settings/graphics.xml", script);
}

// A missing dialog or fader counts as no problem. The inner call is qualified because this
// function hides the one of the same name in zant::test.
std::string FaderProblem(const std::shared_ptr<CScreenFader>& fader, const char* whose) {
  return fader ? zant::test::FaderProblem(fader->GetSpeed(), fader->GetAlpha(), std::string(whose) + " dialog")
               : std::string();
}

std::string RunScene(const TempFolder& data, SplashLayoutSeen& seen) {
  LayoutEngine engine(data.Path());
  ScopedRecordingAudio audio;
  // Declared outside the block below because the scene is handed its address and must not outlive
  // it.
  StepsInit init;
  std::string problem;
  {
    auto scene = std::make_shared<CSplashScene>(&init);
    scene->Load();
    scene->Open();
    // As the game switches to it: started, then updated once before the first frame.
    scene->Start();
    scene->Update(0.0f);
    SceneFrameOptions options;
    options.until_stopped = true;
    // This column also does the checking: each time it is sampled it looks at both faders and
    // keeps the first problem found. Its 1 or 0 is what frames_shown sums.
    options.columns.push_back({"splash shown", [&] {
                                 const auto& splash = scene->GetSplashDialog();
                                 const auto& start_up = scene->GetInitDialog();
                                 for (const std::string& found :
                                      {FaderProblem(splash ? splash->GetFader() : nullptr, "splash"),
                                       FaderProblem(start_up ? start_up->GetFader() : nullptr, "start-up")})
                                   if (problem.empty()) problem = found;
                                 return splash && splash->IsVisible() ? 1 : 0;
                               }});
    const std::vector<SceneFrame> frames = RunSceneFrames(*scene, kSplashLayoutFrames, 1.0f / 60.0f, options);
    seen.frames = static_cast<int>(frames.size());
    for (const SceneFrame& frame : frames) seen.frames_shown += frame.columns.front();
    seen.ended = scene->IsFinished();
    if (problem.empty() && seen.ended) {
      // Compared as a whole list, 0 to 20, so a missing, repeated or misplaced step fails alike.
      std::vector<int> steps(21);
      for (int step = 0; step < 21; ++step) steps[static_cast<size_t>(step)] = step;
      if (scene->GetResult() != 0)
        problem = "the scene ended with result " + std::to_string(scene->GetResult());
      else if (scene->GetState() != AScene::Stopping)
        problem = "the scene ended in state " + std::to_string(scene->GetState());
      else if (init.steps != steps)
        problem = "the scene ended without the 21 steps in order";
    } else if (problem.empty() && scene->GetState() != AScene::Running) {
      problem = "the scene stopped running unfinished, in state " + std::to_string(scene->GetState());
    }
    // The hand-over's stop, which fades the music out.
    scene->Stop();
  }
  // Read once the block has dropped its scene handle, so calls made while the scene is torn down
  // are in the journal.
  if (problem.empty()) problem = ChannelProblem(audio->Calls());
  return problem;
}

}  // namespace

std::string RunSplashLayoutText(const std::string& text, SplashLayoutSeen* seen) {
  SplashLayoutSeen ignored;
  // Without a splash element the scene only takes its defaults: not worth an engine start
  // for every other input of the fuzz target.
  if (text.find("<Splash") == std::string::npos) return std::string();
  // The first closing tag ends the layout; those inside the list come later. In
  // "<Splash></Splash>\n<Splashes/>" it is found at 8, the layout takes 8 + 9 = 17 characters and
  // the list is the rest. With no closing tag the whole text is layout.
  const size_t end = text.find(kLayoutEnd);
  const std::string layout =
      end == std::string::npos ? text : text.substr(0, end + std::char_traits<char>::length(kLayoutEnd));
  std::string list = end == std::string::npos ? std::string() : text.substr(layout.size());
  // For a blank rest the search gives npos, and erasing that many characters empties the string.
  list.erase(0, list.find_first_not_of(" \t\r\n"));
  if (list.find_first_not_of(" \t\r\n") == std::string::npos) list.clear();
  return RunCatchingFailures([&] {
    // Shipped XML that does not parse is fatal by design: such a mutant says nothing.
    if (!Parses(CSplashScene::kLayout, layout) || !Parses(kSplashListFile, list)) return std::string();
    const LayoutRunFolders folders;
    const TempFolder& data = folders.data;
    // An empty part is left unwritten, so the scene meets an absent file, the case Parses lets
    // through.
    if (!layout.empty()) WriteDataFile(data.Path() + "/" + CSplashScene::kLayout, layout);
    if (!list.empty()) WriteDataFile(data.Path() + "/" + kSplashListFile, list);
    // Takes the uncut text, so names from the layout and the list share one set of files and one
    // sheet.
    WriteNamedFiles(data, text);
    return RunScene(data, seen ? *seen : ignored);
  });
}

std::string CheckSplashLayoutInput(const uint8_t* data, size_t size) {
  DebugCapture quiet;
  ScopedSilentFailures silent;
  // Built with an explicit size, so zero bytes inside the input do not cut it short.
  return RunSplashLayoutText(std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace zant::test
