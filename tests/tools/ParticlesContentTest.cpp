// The particle content the game ships: the particles script names emitter files that
// exist, each opens and loads with no warning, every frame lies under the texture folder
// with its exact name and the size its type declares, and the emitters the game and the
// demo ask for are there and behave as they are meant to.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/particles/IParticleLibrary.h"
#include "support/ExactName.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using zant::platform::IParticleLibrary;
using zant::platform::ParticleEmitterId;
using zant::platform::ParticleFileId;

const std::string kData = ZANT_DATA_DIR;

struct PngSize {
  int width = -1;
  int height = -1;
};

// The width and height from the IHDR chunk, which a PNG must put first.
PngSize ReadPngSize(const std::string& relative) {
  const std::string bytes = zant::test::ReadWholeFile(kData + "/" + relative);
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {};
  }
  const auto be32 = [&bytes](size_t at) {
    return static_cast<int>((static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
                            static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])));
  };
  return {be32(16), be32(20)};
}

class ParticlesContentTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(_script.load_file((kData + "/Settings/particles.xml").c_str())) << "Settings/particles.xml";
    _magic = _script.select_node("//ResourceScript/Particles/Magic").node();
    ASSERT_TRUE(_magic) << "no //ResourceScript/Particles/Magic";
    _texture_folder = _magic.attribute("texture_folder").as_string();
    for (pugi::xml_node data : _magic.children("Data")) _files.push_back(data.attribute("file").as_string());
    _library->SetWarningSink([this](const std::string& warning) { _warnings.push_back(warning); });
  }

  // Opens every listed file and loads every emitter in it: name → emitter, first wins.
  std::map<std::string, ParticleEmitterId> LoadAll() {
    std::map<std::string, ParticleEmitterId> emitters;
    for (const std::string& name : _files) {
      const std::string bytes = zant::test::ReadWholeFile(kData + "/" + name);
      ParticleFileId file = 0;
      EXPECT_EQ(_library->OpenFile(bytes.data(), bytes.size(), file), zant::platform::ParticleOpenResult::Ok)
          << name << ": " << _library->LastOpenError();
      LoadFolder(file, "", emitters);
    }
    _library->CloseAllFiles();
    return emitters;
  }

  void LoadFolder(ParticleFileId file, const std::string& folder, std::map<std::string, ParticleEmitterId>& emitters) {
    for (const zant::platform::ParticleFolderItem& item : _library->ListFolder(file, folder)) {
      const std::string path = folder.empty() ? item.name : folder + "/" + item.name;
      if (!item.is_emitter) {
        LoadFolder(file, path, emitters);
        continue;
      }
      const ParticleEmitterId emitter = _library->LoadEmitter(file, path);
      EXPECT_NE(emitter, 0u) << path;
      EXPECT_EQ(emitters.count(item.name), 0u) << "the emitter name " << item.name << " stands twice";
      emitters.emplace(item.name, emitter);
    }
  }

  pugi::xml_document _script;
  pugi::xml_node _magic;
  std::string _texture_folder;
  std::vector<std::string> _files;
  std::unique_ptr<IParticleLibrary> _library = zant::platform::CreateParticleLibrary();
  std::vector<std::string> _warnings;
};

TEST_F(ParticlesContentTest, TheScriptListsExistingEmitterFiles) {
  EXPECT_FALSE(_texture_folder.empty());
  EXPECT_EQ(_texture_folder.back(), '/') << _texture_folder;
  EXPECT_STREQ(_magic.attribute("atlas_size").as_string(), "1024 1024");
  EXPECT_GE(_files.size(), 2u) << "the sliced loading wants more than one file";
  for (const std::string& file : _files) EXPECT_TRUE(zant::test::ExistsWithExactName(kData, file)) << file;
}

TEST_F(ParticlesContentTest, EveryEmitterLoadsWithoutAWarning) {
  const auto emitters = LoadAll();
  EXPECT_FALSE(emitters.empty());
  for (const std::string& warning : _warnings) ADD_FAILURE() << "warning: " << warning;
}

// Read from the files themselves, since the library does not open them: every frame of
// every type, against the type's declared frame size.
TEST_F(ParticlesContentTest, EveryFrameExistsWithItsDeclaredSize) {
  int frames = 0;
  for (const std::string& name : _files) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((kData + "/" + name).c_str())) << name;
    for (const pugi::xpath_node& type : document.select_nodes("//ParticleType")) {
      const std::string where = name + ": type " + type.node().attribute("name").as_string();
      int width = 0, height = 0;
      ASSERT_EQ(std::sscanf(type.node().attribute("frame_size").as_string(), "%d %d", &width, &height), 2) << where;
      EXPECT_TRUE(type.node().child("Frame")) << where << " has no frame";
      for (pugi::xml_node frame : type.node().children("Frame")) {
        if (frame.attribute("data")) continue;  // inline: the library checks it
        const std::string file = _texture_folder + frame.attribute("file").as_string();
        ++frames;
        ASSERT_TRUE(zant::test::ExistsWithExactName(kData, file)) << where << ": " << file;
        const PngSize size = ReadPngSize(file);
        EXPECT_EQ(size.width, width) << where << ": " << file;
        EXPECT_EQ(size.height, height) << where << ": " << file;
      }
    }
  }
  EXPECT_GT(frames, 0);
}

// Every frame fits the script's atlas at its own size: none dropped, none shrunk.
TEST_F(ParticlesContentTest, EveryFrameFitsTheAtlasUnshrunk) {
  LoadAll();
  _library->BuildAtlases(1024, 1024, 1, 0.1f);
  ASSERT_FALSE(_library->Atlases().empty());
  for (const zant::platform::ParticleAtlas& atlas : _library->Atlases()) {
    for (const zant::platform::ParticleAtlasJob& job : atlas.jobs) {
      if (job.file.empty()) continue;  // inline bytes
      const PngSize size = ReadPngSize(_texture_folder + job.file);
      EXPECT_EQ(size.width, job.width) << job.file;
      EXPECT_EQ(size.height, job.height) << job.file;
    }
  }
  for (const std::string& warning : _warnings) ADD_FAILURE() << "warning: " << warning;
}

// What the game, the cursor and the demo count on.
TEST_F(ParticlesContentTest, TheFourEmittersAreThereAsMeant) {
  const auto emitters = LoadAll();
  for (const char* name : {"sparks", "smoke", "trail", "fountain"}) {
    ASSERT_EQ(emitters.count(name), 1u) << name;
  }
  const ParticleEmitterId sparks = emitters.at("sparks"), smoke = emitters.at("smoke");
  const ParticleEmitterId trail = emitters.at("trail"), fountain = emitters.at("fountain");
  EXPECT_EQ(_library->LoopMode(sparks), zant::platform::kParticlePlayOnce);
  EXPECT_EQ(_library->LoopMode(smoke), zant::platform::kParticleLoop);
  EXPECT_EQ(_library->LoopMode(trail), zant::platform::kParticleLoop);
  EXPECT_EQ(_library->LoopMode(fountain), zant::platform::kParticleLoop);
  EXPECT_TRUE(_library->Additive({sparks, 0, 0}));
  EXPECT_FALSE(_library->Additive({smoke, 0, 0}));
  EXPECT_TRUE(_library->Additive({trail, 0, 0}));
  EXPECT_EQ(_library->LayerCount(fountain), 2u);
  EXPECT_TRUE(_library->StartsPrewarmed(fountain));
  EXPECT_FALSE(_library->Interpolation(fountain));
  EXPECT_EQ(_library->StepMs(fountain), 20.0);
}

}  // namespace
