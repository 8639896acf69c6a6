// Writes the fuzz targets' seed corpora, one folder per target under the given root,
// from the inputs the test suites make in code and from our own content under data/.
// Usage: make_fuzz_seeds <out-root> <data-folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestVideo.h"
#include "tests/engine/resources/ResourceScriptHarness.h"
#include "tests/engine/xml/XmlFixtures.h"
#include "tests/game/ConfigFileHarness.h"
#include "tests/game/scenes/common/CommonDialogsFixtures.h"
#include "tests/game/user/HiscoresFixture.h"
#include "tests/game/user/HiscoresHarness.h"
#include "tests/game/user/ProfilesFolderHarness.h"
#include "tests/game/user/SavedRecordsHarness.h"
#include "tests/game/scenes/splash/SplashLayoutHarness.h"
#include "tests/game/user/UserEventsHarness.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tests/platform/graphics/image/ImageFixtures.h"
#include "tests/platform/os/fuzz/OsParserHarness.h"
#include "tests/platform/particles/ParticleFixtures.h"

namespace fs = std::filesystem;

// In a unit of its own: the pak writer and the audio fixtures both name a Bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> PakSeeds();

namespace {

// Writes seed files as root/target/name and remembers whether a read or write failed. The Add
// functions below gather bytes from test fixtures and from the data folder, and all of them write
// through the string form of Add. A failure reported here does not stop the run: it clears ok, the
// remaining seeds are still tried, and main turns ok into the exit status at the end. Adding the
// same name to the same target twice leaves only the later bytes.
class SeedWriter {
public:
  explicit SeedWriter(fs::path root) : _root(std::move(root)) {}

  void Add(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path folder = _root / target;
    // The stream does not create folders, so the target's folder has to exist before the open. An
    // existing folder is fine; one that cannot be created throws instead of clearing ok.
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through the write, so this one test covers both.
    if (!out) {
      std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", (folder / name).c_str());
      ok = false;
    }
  }
  // The bytes are copied by iterator, not as terminated text, so zero bytes inside a binary seed
  // survive. The string argument then picks the overload above.
  template <typename Byte>
  void Add(const std::string& target, const std::string& name, const std::vector<Byte>& bytes) {
    Add(target, name, std::string(bytes.begin(), bytes.end()));
  }
  // Every file under folder whose extension is one of extensions and that is small
  // enough to be a useful seed.
  void AddFiles(const std::string& target, const fs::path& folder, const std::vector<std::string>& extensions) {
    // With an error code the iterator does not throw: a missing folder gives an iterator already
    // at the end, so nothing is added and ok keeps its value.
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      // The regular-file test comes first so that file_size is not asked of a folder, where it
      // would throw. A file of exactly 65536 bytes is still taken, one of 65537 is not.
      if (!it->is_regular_file() || it->file_size() > 64 * 1024) continue;
      // The extension keeps its point and its case: ".xml" matches, "xml" or ".XML" in the list
      // would not match the same file.
      const std::string extension = it->path().extension().string();
      bool wanted = false;
      for (const std::string& e : extensions) wanted = wanted || e == extension;
      if (!wanted) continue;
      // The path below folder becomes one flat name, so files of the same name in different
      // subfolders stay apart: Scenes/Game/bonuses.xml is written as data_Scenes_Game_bonuses.xml.
      std::string name = fs::relative(it->path(), folder).string();
      for (char& c : name) c = c == '/' ? '_' : c;
      AddFile(target, it->path(), "data_" + name);
    }
  }
  void AddFile(const std::string& target, const fs::path& path, const std::string& name) {
    Add(target, name, Read(path));
  }
  // Returns whatever could be read even on failure, so AddFile on a missing path writes an empty
  // seed and the run ends with status 1. An empty file is not a failure: only the state of the
  // input stream is tested.
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "make_fuzz_seeds: cannot read %s\n", path.c_str());
      ok = false;
    }
    return text.str();
  }

  // Starts true and is only ever cleared, so one failure anywhere decides the exit status.
  bool ok = true;

private:
  fs::path _root;
};

void AddPaks(SeedWriter& seeds) {
  for (const auto& [name, bytes] : PakSeeds()) seeds.Add("fuzz_pak", name, bytes);
}

// The shipped splash layout and its list, as the splash harness reads them: together, the
// layout alone (no list), and the list pointing at the layout.
void AddSplash(SeedWriter& seeds, const fs::path& data) {
  const fs::path folder = data / "Settings" / "Scenes" / "Splash";
  const std::string layout = seeds.Read(folder / "splash.xml");
  const std::string list = seeds.Read(folder / "splashes.xml");
  seeds.Add("fuzz_game_layout", "data_splash.xml", zant::test::JoinSplashFiles(layout, list));
  seeds.Add("fuzz_game_layout", "data_splash_layout.xml", layout);
  const std::string script = "script=\"";
  // Only the first script attribute of the layout is changed, to the layout's own path; a layout
  // without one gets no third seed.
  const size_t at = layout.find(script);
  if (at != std::string::npos) {
    std::string itself = layout;
    // Replaces the text between the quotes. With the attribute found at 10, its value starts at 10
    // + 8 = 18; a closing quote at 25 makes the replaced length 7.
    itself.replace(at + script.size(), layout.find('"', at + script.size()) - (at + script.size()),
                   "Settings/Scenes/Splash/splash.xml");
    seeds.Add("fuzz_game_layout", "data_splash_itself.xml", zant::test::JoinSplashFiles(itself, list));
  }
}

// The shipped intro and outro scripts, as the intro harness reads them.
void AddIntro(SeedWriter& seeds, const fs::path& data) {
  const fs::path folder = data / "Settings" / "Scenes" / "Common";
  for (const char* name : {"intro_dialog.xml", "outro_dialog.xml"})
    seeds.AddFile("fuzz_game_layout", folder / name, std::string("data_") + name);
}

// The common layouts whose tagged nodes nest, as the registry's harness reads them (the
// shipped ones need our content's control kinds, which the harness's folder lacks).
void AddCommonDialogs(SeedWriter& seeds) {
  for (const auto& [name, text] : zant::test::NestedTaggedDialogsSeeds()) seeds.Add("fuzz_game_layout", name, text);
}

void AddXml(SeedWriter& seeds, const fs::path& data) {
  std::string merged = zant::test::kDialogsXml;
  // The resources go in just before the last closing Dialogs tag, so both texts sit under one
  // root. The tag must be in the fixture: without it rfind gives npos and insert throws.
  merged.insert(merged.rfind("</Dialogs>"), zant::test::kResourcesXml);
  seeds.Add("fuzz_xml", "dialogs.xml", std::string(zant::test::kDialogsXml));
  seeds.Add("fuzz_xml", "resources.xml", std::string(zant::test::kResourcesXml));
  seeds.Add("fuzz_xml", "merged.xml", merged);
  // This walk goes into subfolders, so the level files of the next line are seeds of fuzz_xml as
  // well.
  seeds.AddFiles("fuzz_xml", data / "Settings", {".xml"});
  seeds.AddFiles("fuzz_level", data / "Settings" / "Scenes" / "Game" / "Levels", {".xml"});
  // A level as the game field stores it in a profile (the field demo's, checked by its tests).
  seeds.AddFile("fuzz_level", data / ".." / "tests" / "e2e" / "field_demo" / "field_demo_stored.txt",
                "stored_field_demo.xml");
  // Numbers follow the order of kConfigSeeds, from config_0.xml on; reordering that list changes
  // which text each file holds.
  int config_seed = 0;
  for (const char* text : zant::test::kConfigSeeds)
    seeds.Add("fuzz_config", "config_" + std::to_string(config_seed++) + ".xml", std::string(text));
  seeds.AddFile("fuzz_game_layout", data / "Settings" / "Scenes" / "Gallery" / "game.xml", "data_game.xml");
  seeds.AddFile("fuzz_bonuses", data / "Settings" / "Scenes" / "Game" / "bonuses.xml", "data_bonuses.xml");
  AddSplash(seeds, data);
  AddIntro(seeds, data);
  AddCommonDialogs(seeds);
  // Mixes the spellings of a value: a single number, a pair with a slash, a negative bound, and a
  // pair followed by a further number.
  seeds.Add("fuzz_game_layout", "sample.xml",
            "<Layout><Sounds><Sample alias=\"chime\" volume=\"40/60 80\" pan=\"-20/20\" freq=\"90/110\" loop=\"1\" "
            "play_time=\"2/4 6\" fade_time=\"0.5\" start_delay=\"0.5/1.5\" repeat_delay=\"3/5\" "
            "music_fade=\"1\"/></Sounds></Layout>");
  seeds.Add("fuzz_resource_scripts", "every_cache.xml", std::string(zant::test::ResourceScriptSeed()));
  for (const char* script : {"graphics.xml", "cursors.xml", "particles.xml"})
    seeds.AddFile("fuzz_resource_scripts", data / "Settings" / script, std::string("data_") + script);
}

void AddImages(SeedWriter& seeds, const fs::path& data) {
  using namespace zant::test;
  seeds.Add("fuzz_image", "pattern.png", PatternPng(16, 8));
  seeds.Add("fuzz_image", "odd.png", PatternPng(5, 3));
  PngShape palette;
  palette.width = 4;
  palette.height = 2;
  palette.color_type = 3;  // palette
  // Two rows of four match the height and width above, and the indices 0 to 2 stay within the
  // three colours of the palette.
  palette.rows = {{0, 1, 2, 1}, {2, 1, 0, 0}};
  palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  // Two alpha values for three colours: PNG treats palette entries past the end of the list as
  // opaque.
  palette.transparency = {255, 128};
  seeds.Add("fuzz_image", "palette.png", EncodePng(palette));
  // Reuses the size and rows, now read as grey samples. The palette and its alpha list are cleared
  // because a grey PNG may not carry a palette.
  PngShape grey = palette;
  grey.color_type = 0;  // grey
  grey.palette.clear();
  grey.transparency.clear();
  // At 4 by 2 pixels, passes 2, 3 and 5 of PNG's seven interlace passes hold no pixels, so this
  // small image also covers empty passes.
  grey.interlaced = true;
  seeds.Add("fuzz_image", "grey_interlaced.png", EncodePng(grey));
  seeds.Add("fuzz_image", "gradient.jpg", GradientJpeg(16, 16));
  seeds.Add("fuzz_image", "progressive.jpg", GradientJpeg(24, 8, true));
  seeds.AddFiles("fuzz_image", data / "Textures", {".png", ".jpg"});
}

void AddAudio(SeedWriter& seeds, const fs::path& root) {
  using namespace zant::test;
  seeds.Add("fuzz_audio", "stereo16.wav", MakeSineWav(440, 0.05, 8000, 2));
  seeds.Add("fuzz_audio", "mono8.wav", MakeWav(Sine(440, 0.05, 8000, 1, 0.5), 8000, 1, 8));
  seeds.Add("fuzz_audio", "square.mod", MakeMod());
  for (const auto& [name, wav] : WavLayoutSeeds()) seeds.Add("fuzz_audio", name, wav);
  // Ogg Vorbis only where sox can make it.
  const fs::path ogg = root / "sine.tmp.ogg";
  // The temporary file lies directly under root, outside the target folders, so it does not become
  // a seed itself. Root must already exist, which main sees to. Without sox the message is printed
  // but ok stays set, since this seed is optional.
  if (MakeOggWithSox(ogg.string(), 440, 0.2, 8000, 1)) {
    std::ifstream in(ogg, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    seeds.Add("fuzz_audio", "sine.ogg", bytes.str());
  } else {
    std::fprintf(stderr, "make_fuzz_seeds: no sox with Ogg Vorbis, the audio corpus has no Ogg seed\n");
  }
  // Runs after both branches, once the reading stream has closed at the end of its block. The
  // error code keeps a failed removal from throwing.
  std::error_code ignored;
  fs::remove(ogg, ignored);
}

void AddVideo(SeedWriter& seeds) {
  using zant::tools::TestVideoDesc;
  TestVideoDesc small;
  // Neither side is a multiple of 16, as Theora's coded frame must be: 33 by 17 is coded as 48 by
  // 32, and the picture is a part of it.
  small.width = 33;
  small.height = 17;
  small.frames = {{0xFFFF0000, 0xFF0000FF}, {0xFF00FF00, 0xFFFFFFFF}, {0xFF000000, 0xFFFFFF00}};
  seeds.Add("fuzz_video", "small.ogv", zant::tools::MakeTestVideo(small));
  TestVideoDesc mixed = small;
  mixed.dummy_stream_first = true;
  // Keeps the first two of the three frames.
  mixed.frames.resize(2);
  seeds.Add("fuzz_video", "two_streams.ogv", zant::tools::MakeTestVideo(mixed));
  // Copied from small, not from mixed, so it has no dummy stream.
  TestVideoDesc headers = small;
  headers.frames.clear();
  seeds.Add("fuzz_video", "headers_only.ogv", zant::tools::MakeTestVideo(headers));
}

void AddParticles(SeedWriter& seeds, const fs::path& data) {
  using namespace zant::test;
  seeds.Add("fuzz_particles", "sparks.xml", ParticleFile(kSparks));
  seeds.Add("fuzz_particles", "smoke.xml", ParticleFile(kSmoke));
  seeds.Add("fuzz_particles", "fountain.xml", ParticleFile(kFountain));
  seeds.Add("fuzz_particles", "stream.xml", ParticleFile(kStream));
  seeds.AddFiles("fuzz_particles", data / "Particles", {".xml"});
}

}  // namespace

// Returns 2 for wrong arguments, 1 when a seed could not be read or written, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <out-root> <data-folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path data = argv[2];
  // Has to come before AddAudio, which puts its temporary file straight into root.
  fs::create_directories(root);
  SeedWriter seeds(root);
  AddPaks(seeds);
  AddXml(seeds, data);
  AddImages(seeds, data);
  AddAudio(seeds, root);
  AddVideo(seeds);
  AddParticles(seeds, data);
  seeds.Add("fuzz_user_dirs", "user-dirs.dirs", std::string(zant::test::UserDirsSeed()));
  seeds.Add("fuzz_mountinfo", "mountinfo", std::string(zant::test::MountInfoSeed()));
  for (const auto& seed : zant::test::PlayersFileSeeds()) seeds.Add("fuzz_save", seed.first, seed.second);
  for (const auto& seed : zant::test::ProfilesFolderSeeds()) seeds.Add("fuzz_profiles", seed.first, seed.second);
  // The hiscores: the tests' files and the shipped default, each also scrambled.
  for (const auto& seed : zant::test::HiscoresFileSeeds()) seeds.Add("fuzz_hiscores", seed.first, seed.second);
  {
    std::ifstream in(data / "Settings" / "hiscores.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Stricter than SeedWriter::Read: an empty file counts as a failure too, and the run stops
    // here, before the user event seeds are written.
    if (!in || text.str().empty()) {
      std::fprintf(stderr, "make_fuzz_seeds: cannot read the shipped Settings/hiscores.xml\n");
      return 1;
    }
    seeds.Add("fuzz_hiscores", "shipped.xml", text.str());
    // The same text in its second form, so the corpus starts with both a plain and a scrambled
    // file.
    seeds.Add("fuzz_hiscores", "shipped.scrambled", zant::test::HiscoresEnvironment::Scrambled(text.str()));
  }
  for (const auto& seed : zant::test::UserEventsSeeds()) seeds.Add("fuzz_user_events", seed.first, seed.second);
  seeds.AddFile("fuzz_user_events", data / "Settings" / "user_events.xml", "data_user_events.xml");
  return seeds.ok ? 0 : 1;
}
