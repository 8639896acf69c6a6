// Damaged copies of the shipped content. Per seed one file (a script, an emitter file, an
// image, a sound, a music, the video) is truncated, has bytes flipped or goes missing.
// First through the content check's rules, in memory: the check must neither crash nor
// let a script that no longer reads pass unnamed. Then through the engine itself: a copy
// of data/ on disk, walked by content_fuzz_walk (one process a seed, since the engine
// starts once a process): no crash, no sanitizer report, no exception but the designed
// fatal ones, and a damaged file the run read either still reads or a log line names it.
// (Run under ASan and UBSan by make test-asan.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <spawn.h>
#include <sys/wait.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "ContentCheck.h"
#include "PngWriter.h"
#include "platform/audio/WavDecoder.h"
#include "support/TempFolder.h"
#include "tests/platform/os/fuzz/ByteMutator.h"
#include "tests/support/BuildTreePath.h"

extern char** environ;

namespace zant::content {
namespace {

const std::string kData = zant::test::InBuildTree(ZANT_DATA_DIR);
constexpr uint32_t kSeeds = 60;

// The content as a memory copy, without the big binaries no rule reads past their header.
MemorySource CopyOfData(const FolderSource& folder) {
  MemorySource copy;
  for (const std::string& file : folder.Files()) {
    const bool header_only = file.rfind(".wav") != std::string::npos || file.rfind(".ogg") != std::string::npos ||
                             file.rfind(".ogv") != std::string::npos || file.rfind("Meshes/", 0) == 0;
    std::string bytes;
    if (folder.Read(file, bytes)) copy.Add(file, header_only ? bytes.substr(0, 64) : bytes);
  }
  return copy;
}

TEST(ContentFuzzTest, DamagedFilesAreNamedOrStillRead) {
  const FolderSource folder(kData, false);
  std::vector<std::string> targets;
  for (const std::string& file : folder.Files())
    if (file.rfind("Settings/", 0) == 0 && file.rfind("Settings/Scenes/", 0) != 0) targets.push_back(file);
  for (const std::string& file : folder.Files())
    if (file.rfind("Particles/", 0) == 0 || file.rfind("Textures/", 0) == 0) targets.push_back(file);
  ASSERT_FALSE(targets.empty());

  int unreadable = 0;
  for (uint32_t seed = 0; seed < kSeeds; ++seed) {
    const std::string& target = targets[seed * 7919u % targets.size()];
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + target);
    MemorySource copy = CopyOfData(folder);
    std::string bytes;
    ASSERT_TRUE(copy.Read(target, bytes));
    std::string damaged;
    if (seed % 5 == 4) {
      damaged.clear();  // an empty file stands for one that went missing
    } else {
      test::ByteMutator mutator(bytes, seed);
      damaged = mutator.Next();
    }
    copy.Add(target, damaged);
    ContentCheck check(copy);
    const std::vector<Finding> findings = check.Run();
    const bool xml = target.size() > 4 && target.compare(target.size() - 4, 4, ".xml") == 0;
    if (!xml || damaged == bytes) continue;
    // A script that no longer parses is named by a finding; one that still parses may
    // hold what it held before.
    pugi::xml_document document;
    if (document.load_buffer(damaged.data(), damaged.size())) continue;
    ++unreadable;
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [&](const Finding& f) { return f.file == target; }))
        << "no finding names the damaged script";
  }
  EXPECT_GT(unreadable, 0) << "no seed broke a script: the seeds no longer reach that path";
}

// ---- Through the engine ----

// The fatal errors the engine raises by design, each with its exact text ('*' stands for
// a name the text carries). Any other exception, or other words, fail the seed.
struct DesignedFatal {
  const char* text;
  const char* reason;
};
const DesignedFatal kDesignedFatals[] = {
    {"sprite_node.IsValid()", "a glyph kind without its Sprite element cannot draw"},
    {"!desc.normal_sprite.empty()", "a glyph kind's Sprite without a normal sprite cannot draw"},
    {"box_node.IsValid()", "a check-box kind without Box"},
    {"check_node.IsValid()", "a check-box kind without Check"},
    {"Widget '*' not found in container '*'!", "code asks with GetWidget for a widget its layout lacks"},
    {"Widget '*' can't be cast to type '*'!", "GetWidget<T> finds a widget of another type"},
    {"Try to obtain uncreated game value *.", "an INDICATOR names a value the program never made"},
    {"!_pages.empty()", "a PAGECONTROL without a Page"},
    {"xml file '*' - parse error '*'", "malformed XML that code opens directly, not through the XML cache"},
};

// text against a pattern whose '*' matches any run of characters.
bool MatchesPattern(const char* pattern, const char* text) {
  if (*pattern == '\0') return *text == '\0';
  if (*pattern == '*') {
    for (const char* at = text;; ++at) {
      if (MatchesPattern(pattern + 1, at)) return true;
      if (*at == '\0') return false;
    }
  }
  return *pattern == *text && MatchesPattern(pattern + 1, text + 1);
}

bool IsDesignedFatal(const std::string& text) {
  return std::any_of(std::begin(kDesignedFatals), std::end(kDesignedFatals),
                     [&](const DesignedFatal& fatal) { return MatchesPattern(fatal.text, text.c_str()); });
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool EndsWith(const std::string& text, const char* end) {
  const size_t size = std::strlen(end);
  return text.size() >= size && text.compare(text.size() - size, size, end) == 0;
}

// What one run of content_fuzz_walk answered.
struct WalkRun {
  int status = -1;  // waitpid's
  std::vector<std::string> lines;
  std::set<std::string> opened;
  std::string stopped, exception, errors;
  bool ended = false;
};

// inventory: "--inventory-out FILE" or "--inventory FILE" (content_fuzz_walk's usage).
WalkRun RunWalk(const std::string& copy, const std::string& scratch, const char* inventory_option,
                const std::string& inventory) {
  WalkRun run;
  const std::string out = scratch + "/walk.out", err = scratch + "/walk.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string program = zant::test::InBuildTree(ZANT_FUZZ_WALK), data = kData, option = inventory_option,
              file = inventory;
  char* argv[] = {program.data(), const_cast<char*>(copy.c_str()), data.data(), option.data(), file.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.errors = "cannot start " + program + ": " + std::strerror(spawned);
    return run;
  }
  waitpid(child, &run.status, 0);
  std::ifstream records(out);
  for (std::string line; std::getline(records, line);) {
    const auto take = [&](const char* kind, std::string& into) {
      const std::string start = std::string(kind) + ": ";
      if (line.rfind(start, 0) != 0) return false;
      into = line.substr(start.size());
      return true;
    };
    std::string value;
    if (take("line", value))
      run.lines.push_back(value);
    else if (take("opened", value))
      run.opened.insert(value);
    else if (take("stopped", value))
      run.stopped = value;
    else if (take("exception", value))
      run.exception = value;
    else if (line == "end")
      run.ended = true;
  }
  std::ostringstream text;
  text << std::ifstream(err).rdbuf();
  run.errors = text.str();
  return run;
}

// Whether the damaged bytes still read as what they are, judged apart from the engine:
// then the engine may take them without a word. An Ogg file still opens while the three
// header packets of each of its streams come whole; damage past them falls in the payload,
// which plays on (the mixer's decode flag is what may show it).
bool OggHeadersIntact(const std::string& bytes) {
  constexpr int kHeaderPackets = 3;  // Vorbis and Theora alike
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  std::map<int, ogg_stream_state> streams;
  std::map<int, int> headers;  // stream serial -> whole header packets so far
  const auto complete = [&] {
    return !headers.empty() &&
           std::all_of(headers.begin(), headers.end(), [](const auto& h) { return h.second >= kHeaderPackets; });
  };
  ogg_page page;
  for (int got; !complete() && (got = ogg_sync_pageout(&sync, &page)) > 0;) {
    const int serial = ogg_page_serialno(&page);
    if (ogg_page_bos(&page) && !streams.count(serial)) ogg_stream_init(&streams[serial], serial);
    const auto stream = streams.find(serial);
    if (stream == streams.end()) break;  // a page of a stream whose start was lost
    ogg_stream_pagein(&stream->second, &page);
    ogg_packet packet;
    for (int out; headers[serial] < kHeaderPackets && (out = ogg_stream_packetout(&stream->second, &packet)) != 0;) {
      if (out < 0) break;  // a packet lost among the headers
      ++headers[serial];
    }
  }
  const bool intact = complete();
  for (auto& stream : streams) ogg_stream_clear(&stream.second);
  ogg_sync_clear(&sync);
  return intact;
}

bool StillReads(const std::string& path, const std::string& file, const std::string& bytes) {
  if (EndsWith(file, ".xml")) {
    // The engine parses up to the first NUL, as the XML wrapper does.
    pugi::xml_document document;
    return document.load_buffer(bytes.data(), std::min(bytes.size(), std::strlen(bytes.c_str())),
                                pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration);
  }
  if (EndsWith(file, ".png")) {
    tools::BgraImage image;
    return tools::ReadPng(path, image);
  }
  if (EndsWith(file, ".wav")) {
    platform::PcmData pcm;
    return platform::DecodeWav(bytes.data(), bytes.size(), &pcm);
  }
  if (EndsWith(file, ".ogg") || EndsWith(file, ".ogv")) return OggHeadersIntact(bytes);
  return false;
}

enum class Damage { Truncate, Flip, Delete };

// The kinds of file a seed damages, in turn.
struct TargetKind {
  const char* name;
  bool (*holds)(const std::string& file);
};
const TargetKind kTargetKinds[] = {
    // The resource scripts, and the layouts once a run opens them.
    {"script", [](const std::string& f) { return f.rfind("Settings/", 0) == 0 && EndsWith(f, ".xml"); }},
    {"emitter", [](const std::string& f) { return f.rfind("Particles/", 0) == 0 && EndsWith(f, ".xml"); }},
    {"image", [](const std::string& f) { return EndsWith(f, ".png"); }},
    {"sample", [](const std::string& f) { return EndsWith(f, ".wav"); }},
    {"music", [](const std::string& f) { return EndsWith(f, ".ogg"); }},
    {"video", [](const std::string& f) { return EndsWith(f, ".ogv"); }},
};
constexpr uint32_t kKinds = sizeof kTargetKinds / sizeof kTargetKinds[0];
// Seeds a damage kind runs: three of each file kind. One seed costs an engine start-up and
// walk, half a second to a second under the sanitizers, so the three damage kinds stay well
// under a minute on two cores, with room for what later runs add after the walk.
constexpr uint32_t kEngineSeeds = 3 * kKinds;

class ContentFuzzEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::copy(kData, _folder / "data", fs::copy_options::recursive);
    _copy = _folder / "data";
    // The clean run checks the shipped content once; every seed's run takes its findings.
    _inventory = _folder / "inventory.txt";
    const WalkRun clean = RunWalk(_copy, _folder.Path(), "--inventory-out", _inventory);
    ASSERT_NO_FATAL_FAILURE(ExpectFinished(clean));
    ASSERT_EQ(clean.stopped, "");
    ASSERT_EQ(clean.exception, "");
    for (const std::string& line : clean.lines) ADD_FAILURE() << "the shipped content logs: " << line;
    ASSERT_FALSE(clean.opened.empty()) << "the run reported no file it read";
    _read = clean.opened;
    for (const std::string& file : FolderSource(_copy, false).Files())
      for (const TargetKind& kind : kTargetKinds)
        if (kind.holds(file)) _files[kind.name].push_back(file);
  }

  // A file of the seed's kind that the clean run read. Empty while the run reads no file
  // of that kind (today sounds and the video): damage there cannot change the run, and
  // those seeds start to count once a later step of the run reads them.
  std::string Target(uint32_t seed) const {
    const auto found = _files.find(kTargetKinds[seed % kKinds].name);
    if (found == _files.end()) return {};
    std::vector<std::string> read;
    for (const std::string& file : found->second)
      if (_read.count(file)) read.push_back(file);
    return read.empty() ? std::string() : read[(seed / kKinds * 7919u + seed) % read.size()];
  }

  void RunSeeds(Damage damage, uint32_t first) {
    int ran = 0;
    for (uint32_t seed = first; seed < first + kEngineSeeds; ++seed) {
      const std::string file = Target(seed);
      if (file.empty()) continue;
      RunSeed(damage, seed, file);
      ++ran;
    }
    EXPECT_GT(ran, 0) << "no seed damaged a file the run reads";
  }

  static void ExpectFinished(const WalkRun& run) {
    ASSERT_TRUE(WIFEXITED(run.status)) << "the run was killed by signal "
                                       << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : 0) << "\n"
                                       << run.errors;
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << "the run failed\n" << run.errors;
    ASSERT_TRUE(run.ended) << run.errors;
    for (const char* report : {"Sanitizer", "runtime error"})
      EXPECT_EQ(run.errors.find(report), std::string::npos) << run.errors;
  }

  void RunSeed(Damage damage, uint32_t seed, const std::string& file) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + file);
    const std::string path = _copy + "/" + file;
    const std::string original = test::ReadWholeFile(path);
    std::mt19937 random(seed);
    std::string damaged = original;
    if (damage == Damage::Truncate) {
      damaged.resize(original.empty() ? 0 : random() % original.size());
    } else if (damage == Damage::Flip) {
      for (uint32_t flips = 1 + random() % 4; flips > 0 && !damaged.empty(); --flips)
        damaged[random() % damaged.size()] ^= static_cast<char>(1 + random() % 255);
    }
    if (damage == Damage::Delete)
      std::filesystem::remove(path);
    else
      std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

    const WalkRun run = Walk();
    Judge(run, damage, file, path, damaged, damaged != original || damage == Damage::Delete);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
  }

  void Judge(const WalkRun& run, Damage damage, const std::string& file, const std::string& path,
             const std::string& damaged, bool changed) {
    ASSERT_NO_FATAL_FAILURE(ExpectFinished(run));
    EXPECT_EQ(run.exception, "") << "an exception other than the engine's fatal error";
    if (!run.stopped.empty()) {
      // The run ends by design; the content check is what points at the file then.
      EXPECT_TRUE(IsDesignedFatal(run.stopped)) << "the run stopped on: " << run.stopped;
      const FolderSource folder(_copy, false);
      ContentCheck check(folder);
      const std::vector<Finding> findings = check.Run();
      EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [&](const Finding& f) { return f.file == file; }))
          << "the run stopped on '" << run.stopped << "' and no finding names the file";
      return;
    }
    if (!changed || !_read.count(file)) return;  // nothing the run reads changed
    if (damage != Damage::Delete && StillReads(path, file, damaged)) return;
    const std::string name = Lower(file);
    std::string log;
    for (const std::string& line : run.lines) log += "\n  " + line;
    EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(),
                            [&](const std::string& line) { return Lower(line).find(name) != std::string::npos; }))
        << "the damaged file no longer reads and no log line names it:" << log;
  }

  WalkRun Walk() const { return RunWalk(_copy, _folder.Path(), "--inventory", _inventory); }

  test::TempFolder _folder;
  std::string _copy, _inventory;
  std::set<std::string> _read;
  std::map<std::string, std::vector<std::string>> _files;  // kind → files
};

TEST_F(ContentFuzzEngineTest, TruncatedFilesAreNamedOrStillRead) { RunSeeds(Damage::Truncate, 0); }

TEST_F(ContentFuzzEngineTest, FlippedBytesAreNamedOrStillRead) { RunSeeds(Damage::Flip, 100); }

TEST_F(ContentFuzzEngineTest, MissingFilesAreNamed) { RunSeeds(Damage::Delete, 200); }

// The seeds reach a designed fatal error only by chance: a glyph kind that lost its Sprite
// ends the run with the list's text, and the content check names the script.
TEST_F(ContentFuzzEngineTest, AGlyphWithoutItsSpriteEndsTheRunByDesign) {
  const std::string file = "Settings/controls.xml", path = _copy + "/" + file;
  const std::string original = test::ReadWholeFile(path);
  std::string damaged = original;
  const size_t at = damaged.find("<Sprite normal=");
  ASSERT_NE(at, std::string::npos);
  damaged.replace(at, 7, "<Sprits");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
  const WalkRun run = Walk();
  EXPECT_EQ(run.stopped, "sprite_node.IsValid()");
  Judge(run, Damage::Flip, file, path, damaged, true);
}

}  // namespace
}  // namespace zant::content
