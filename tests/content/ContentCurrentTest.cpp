// The generated files of data/ are what their generators make today. Images compare by
// their decoded pixels (zlib versions differ), scripts, WAVs and meshes byte for byte.
// Fonts, Ogg and the video depend on library versions (FreeType, libvorbis, libtheora),
// so they are checked by what they hold.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "FontMaker.h"
#include "GuiAtlas.h"
#include "MeshMaker.h"
#include "PngWriter.h"
#include "SoundMaker.h"
#include "Synth.h"
#include "WavWriter.h"
#include "objects/COggTheoraReader.h"
#include "objects/CYuvConverter.h"
#include "os/os.h"
#include "support/FakeOsServices.h"
#include "tests/support/BuildTreePath.h"
#include "tests/support/TempFolder.h"

namespace zant::content {
namespace {

const std::string kData = zant::test::InBuildTree(ZANT_DATA_DIR);

// A file that cannot be opened gives an empty string rather than an error, so a missing file shows
// up as a failed comparison with the fresh bytes.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sizes are compared as well as the bytes, because a 2x8 and a 4x4 image hold equally many
// bytes and could match by content alone. ASSERT_TRUE leaves only this helper, so a caller's loop
// goes on to its next file after an unreadable image.
void ExpectSamePixels(const std::string& committed, const tools::BgraImage& fresh) {
  tools::BgraImage image;
  ASSERT_TRUE(tools::ReadPng(committed, image)) << committed;
  EXPECT_EQ(image.width, fresh.width) << committed;
  EXPECT_EQ(image.height, fresh.height) << committed;
  EXPECT_TRUE(image.bgra == fresh.bgra) << committed << " differs from a fresh run of its generator";
}

TEST(ContentCurrentTest, GuiAtlasSheetsAndScripts) {
  for (const tools::ContentFile& file : tools::MakeGuiContent().files) {
    SCOPED_TRACE(file.path);
    // An entry with no text is taken as an image and compared by pixels; one with text is a script
    // and must match to the byte.
    if (file.text.empty())
      ExpectSamePixels(kData + "/" + file.path, file.image);
    else
      EXPECT_TRUE(Bytes(kData + "/" + file.path) == file.text) << "regenerate: build the content-regen target";
  }
}

TEST(ContentCurrentTest, PythonDrawnImages) {
  struct Script {
    const char* script;
    const char* folder;
  } scripts[] = {
      {"tools/textures/make_pattern_textures.py", "Textures/Pattern"},
      {"tools/textures/make_demo_textures.py", "Textures/Demo"},
      {"tools/textures/make_objects3d_textures.py", "Textures/Objects3d"},
      {"tools/make_particle_frames/make_particle_frames.py", "Particles"},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.script);
    // Declared inside the loop, so the directory walk below meets the pictures of this script
    // alone.
    test::TempFolder folder;
    const std::string command = std::string(ZANT_PYTHON) + " " + zant::test::InBuildTree(ZANT_SOURCE_DIR) + "/" +
                                s.script + " " + folder.Path() + " >/dev/null";
    // A non-zero status means the interpreter or the script failed. The assertion then ends the
    // whole test, and the scripts after it do not run.
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      tools::BgraImage fresh;
      ASSERT_TRUE(tools::ReadPng(entry.path().string(), fresh));
      ExpectSamePixels(kData + "/" + s.folder + "/" + entry.path().filename().string(), fresh);
      ++compared;
    }
    // A script that exits with 0 but writes nothing would otherwise pass without a single
    // comparison.
    EXPECT_GT(compared, 0);
  }
}

TEST(ContentCurrentTest, SamplesByteForByte) {
  for (const tools::MadeSound& sound : tools::MakeSounds()) {
    if (sound.ogg) continue;
    const std::vector<uint8_t> fresh = tools::WavBytes(sound.channels, tools::kSynthRate, sound.samples);
    EXPECT_TRUE(Bytes(kData + "/" + sound.path) == std::string(fresh.begin(), fresh.end())) << sound.path;
  }
}

TEST(ContentCurrentTest, MusicsLastTheirLength) {
  for (const tools::MadeSound& sound : tools::MakeSounds()) {
    if (!sound.ogg) continue;
    OggVorbis_File file;
    ASSERT_EQ(ov_fopen((kData + "/" + sound.path).c_str(), &file), 0) << sound.path;
    const double seconds = ov_time_total(&file, -1);
    // The samples of all channels share one vector, so its size is divided by the channel count
    // before the rate. At a rate of 44100, for example, 176400 stereo samples are 88200 per
    // channel, which is 2 s.
    const double want = static_cast<double>(sound.samples.size()) / sound.channels / tools::kSynthRate;
    // The tolerance is one percent of the length: a 30 s music may be off by 0.3 s.
    EXPECT_NEAR(seconds, want, want * 0.01) << sound.path;
    EXPECT_EQ(ov_info(&file, -1)->channels, sound.channels) << sound.path;
    // ov_clear also closes the file ov_fopen opened, and the data ov_info points to belongs to it,
    // so it comes after the last query.
    ov_clear(&file);
  }
}

TEST(ContentCurrentTest, MeshesByteForByte) {
  for (const mesh::MeshFile& file : mesh::MakeContentMeshes())
    EXPECT_TRUE(Bytes(kData + "/Meshes/" + file.name) == file.bytes) << file.name;
}

// Every font of the list is in the script, every listed code point has a letter, and
// each sheet is a power of two in both directions.
TEST(ContentCurrentTest, FontsHoldWhatTheirListAsks) {
  std::vector<tools::FontListEntry> fonts;
  std::string why;
  ASSERT_TRUE(
      tools::ParseFontList(Bytes(zant::test::InBuildTree(ZANT_SOURCE_DIR) + "/tools/make_font/fonts.txt"), fonts, why))
      << why;
  pugi::xml_document script;
  ASSERT_TRUE(script.load_file((kData + "/Settings/fonts.xml").c_str()));
  for (const tools::FontListEntry& entry : fonts) {
    SCOPED_TRACE(entry.alias);
    const pugi::xml_node font =
        script.child("ResourceScript").find_child_by_attribute("Font", "alias", entry.alias.c_str());
    // A failed search gives a null node, which tests false here, so an alias absent from the
    // script stops the test before its letters are read.
    ASSERT_TRUE(font);
    // Letters are gathered from all Line elements of the font into one set. Base 0 lets strtoul
    // take decimal and hex alike: "65" and "0x41" both give 65.
    std::set<unsigned> codes;
    for (pugi::xml_node line : font.children("Line"))
      for (pugi::xml_node letter : line.children("Letter"))
        codes.insert(static_cast<unsigned>(std::strtoul(letter.attribute("ascii").value(), nullptr, 0)));
    // Both ends of a range belong to it: 32 to 126 asks for 95 letters.
    for (const auto& [first, last] : entry.ranges)
      for (unsigned code = first; code <= last; ++code) EXPECT_TRUE(codes.count(code)) << "no letter " << code;
    tools::BgraImage sheet;
    ASSERT_TRUE(tools::ReadPng(kData + "/" + font.attribute("texture").value(), sheet));
    // A power of two has a single bit set, which n - 1 clears: 256 & 255 is 0, while 192 & 191
    // leaves 128.
    EXPECT_EQ(sheet.width & (sheet.width - 1), 0);
    EXPECT_EQ(sheet.height & (sheet.height - 1), 0);
  }
}

// The gallery clip: 160x120 at 4 pictures a second for 2 s; one half red in every
// picture, the other blue and green in turn. (Which half is which depends on the row
// order the converter writes, which the video sprite accounts for.)
uint32_t ClipColour(uint32_t argb) {
  const uint32_t r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
  // Lossy coding and the YUV conversion shift the colours a little, so near-pure ones are snapped
  // to the pure value: 0xF01810 has r 240, g 24, b 16 and counts as red.
  if (r > 200 && g < 60 && b < 60) return 0xFF0000;
  if (g > 200 && r < 60 && b < 60) return 0x00FF00;
  if (b > 200 && r < 60 && g < 60) return 0x0000FF;
  // Anything else comes back as it is, without alpha, so a failed expectation prints the colour
  // really decoded.
  return argb & 0xFFFFFF;
}

TEST(ContentCurrentTest, GalleryClipDecodes) {
  test::FakeOsServices io;
  bool alive = true;
  // The slot is about to hold pointers to the locals io and alive, so its earlier content is kept
  // and put back before they go out of scope.
  const core::singleton_ptr<IOsIo> previous = os::io.Slot();
  os::io.Set({&io, &alive});
  COggTheoraReader reader;
  std::string why;
  ASSERT_TRUE(reader.Open(kData + "/Video/gallery.ogv", &why)) << why;
  EXPECT_EQ(reader.GetPictureWidth(), 160);
  EXPECT_EQ(reader.GetPictureHeight(), 120);
  std::vector<uint32_t> first_rows, last_rows;
  // The clip should give 8 pictures; the limit of 100 ends the loop even if the reader keeps
  // delivering.
  while (first_rows.size() < 100 && reader.NextPicture() == COggTheoraReader::Step::Picture) {
    const YuvPicture& picture = reader.GetPicture();
    std::vector<uint32_t> pixels(static_cast<size_t>(picture.width) * picture.height);
    CYuvConverter::Convert(picture, pixels.data(), picture.width);
    // One pixel stands for each half: index 80 is the middle of the first row, and 19200 - 80 =
    // 19120 is column 80 of the last.
    first_rows.push_back(ClipColour(pixels[static_cast<size_t>(picture.width) / 2]));
    last_rows.push_back(ClipColour(pixels[pixels.size() - static_cast<size_t>(picture.width) / 2]));
  }
  const float frame_time = reader.GetFrameTime();
  reader.Close();
  os::io.Set(previous);
  EXPECT_NEAR(static_cast<float>(first_rows.size()) * frame_time, 2.0f, 0.01f);
  ASSERT_FALSE(first_rows.empty());
  // The first picture settles which half is red, and the loop below holds every later picture to
  // that choice.
  const bool red_first = first_rows[0] == 0xFF0000u;
  const std::vector<uint32_t>& red = red_first ? first_rows : last_rows;
  const std::vector<uint32_t>& other = red_first ? last_rows : first_rows;
  for (size_t i = 0; i < red.size(); ++i) {
    EXPECT_EQ(red[i], 0xFF0000u) << "picture " << i;
    // Even pictures are blue and odd ones green, so a dropped or repeated picture breaks the
    // pattern.
    EXPECT_EQ(other[i], i % 2 == 0 ? 0x0000FFu : 0x00FF00u) << "picture " << i;
  }
}

// The splash's clips: the title card's dawn (3 s) and the layout's one-picture stand-in,
// both the size of the card's window.
TEST(ContentCurrentTest, SplashClipsDecodeAtTheWindowsSize) {
  const struct Clip {
    const char* file;
    float seconds;
  } clips[] = {{"Video/splash_title.ogv", 3.0f}, {"Video/splash_placeholder.ogv", 0.25f}};
  test::FakeOsServices io;
  bool alive = true;
  const core::singleton_ptr<IOsIo> previous = os::io.Slot();
  os::io.Set({&io, &alive});
  for (const Clip& clip : clips) {
    SCOPED_TRACE(clip.file);
    COggTheoraReader reader;
    std::string why;
    ASSERT_TRUE(reader.Open(kData + "/" + clip.file, &why)) << why;
    EXPECT_EQ(reader.GetPictureWidth(), 256);
    EXPECT_EQ(reader.GetPictureHeight(), 128);
    int pictures = 0;
    while (pictures < 100 && reader.NextPicture() == COggTheoraReader::Step::Picture) ++pictures;
    // The length is pictures times frame time: a single picture of 0.25 s gives the placeholder's
    // 0.25.
    EXPECT_NEAR(static_cast<float>(pictures) * reader.GetFrameTime(), clip.seconds, 0.01f);
    reader.Close();
  }
  os::io.Set(previous);
}

}  // namespace
}  // namespace zant::content
