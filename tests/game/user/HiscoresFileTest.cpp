// The hiscores file on the headless back ends, in a temporary save folder: what loads, what
// falls back to the shipped default (kept aside first), and what is written.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/crush_exception.h"
#include "platform/os/headless/CHeadlessOs.h"
#include "tests/platform/os/fuzz/ByteMutator.h"
#include "user/uuid_text.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

#include "user/HiscoresFixture.h"
#include "user/HiscoresHarness.h"
#include "user/hiscores.h"

namespace zant::test {
namespace {

class HiscoresFileTest : public ::testing::Test, public HiscoresEnvironment {};

class HiscoresSmallFileTest : public ::testing::Test, public HiscoresEnvironment {
protected:
  // The arguments are the numbers of adventure and extras levels. Tables are sized by them and a
  // printout has an element for each level, so the counts must agree with the hand-written
  // document for the text to come out equal.
  HiscoresSmallFileTest() : HiscoresEnvironment(2, 1) {}
};

// IsModified is the sign of where the tables came from: falling back to the default sets it, so
// false here shows that the file itself was read before its text is compared.
TEST_F(HiscoresSmallFileTest, AWrittenFileMatchesTheHandWrittenDocumentAndReadsBackEqual) {
  save.WriteFile(CHiscores::kFileName, kHiscoresSmallXml);
  std::unique_ptr<CHiscores> hiscores = Open();
  EXPECT_FALSE(hiscores->IsModified());
  EXPECT_EQ(kHiscoresSmallXml, hiscores->Print());
}

// The same tables through a whole XML document and its printer: what the hiscores' own text
// printer must reproduce byte for byte.
void HiscoresDocumentLevels(CXmlFile& file, CXmlNode& root, const char* name, const CHiscores::TimeList& table) {
  CXmlNode parent = file.CreateNode(root, name);
  for (std::size_t i = 0; i < table.size(); ++i) {
    CXmlNode level = file.CreateNode(parent, "Level");
    // Ids count from 1 while the table counts from 0, so table[0] becomes level 1. Levels without
    // a holder are written too, which keeps the number of elements equal to the table's size.
    level.SetAttributeInt("id", static_cast<int>(i + 1));
    CHiscores::SaveTimeRecord(level, table[i]);
  }
}

std::string HiscoresDocumentPrint(const CHiscores& hiscores) {
  const xml_file_ptr file(new CXmlFile());
  CXmlNode root = file->CreateRoot("Hiscores");
  HiscoresDocumentLevels(*file, root, "Adventure", hiscores.GetAdventureTable());
  CXmlNode tourney = file->CreateNode(root, "Tourney");
  // The id is the key of the list, not its position, so ids such as -3 are written as they are. A
  // list without entries still gets its Level element, with no children.
  for (const auto& level_list : hiscores.GetTourneyTable()) {
    CXmlNode level = file->CreateNode(tourney, "Level");
    level.SetAttributeInt("id", level_list.first);
    for (const CHiscores::TimeRecord& entry : level_list.second) {
      CXmlNode user = file->CreateNode(level, "User");
      CHiscores::SaveTimeRecord(user, entry);
    }
  }
  CXmlNode blitz = file->CreateNode(root, "Blitz");
  for (const auto& difficulty_list : hiscores.GetBlitzTable()) {
    CXmlNode difficulty = file->CreateNode(blitz, "Difficulty");
    difficulty.SetAttributeInt("id", difficulty_list.first);
    for (const CHiscores::BlitzRecord& entry : difficulty_list.second) {
      CXmlNode user = file->CreateNode(difficulty, "User");
      CHiscores::SaveBlitzRecord(user, entry);
    }
  }
  HiscoresDocumentLevels(*file, root, "Extras", hiscores.GetExtrasTable());
  std::string text;
  file->Print(text);
  return text;
}

// Every byte value but NUL, which ends a name as it ends a C string.
std::string HiscoresAllByteValues() {
  std::string text;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int byte = 1; byte < 256; ++byte) text += static_cast<char>(byte);
  return text;
}

struct HiscoresPrintCase {
  const char* what;
  int adventure_levels;
  int extras_levels;
  const char* file;  // the save folder's hiscores.xml; null: none, the default loads
  // Runs after loading and before printing, to enter results. Cases that print just what was
  // loaded leave it null.
  std::function<void(CHiscores&)> fill;
};

// Mixes forms that the game's own tables need not contain: a tourney level without users, ids out
// of order and negative, blitz difficulties 0 and 4, a uuid in braces and no Extras element. The
// names use character references for a tab and a line break, which have to be escaped again when
// printed.
const char* const kHiscoresOddFileXml =
    "<?xml version=\"1.0\"?>\n"
    "<Hiscores>\n"
    "  <Adventure/>\n"
    "  <Tourney>\n"
    "    <Level id=\"7\"/>\n"
    "    <Level id=\"-3\"><User name=\"&#9;tab &amp; &#10;line\" time=\"-0.5\" "
    "uuid=\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"/></Level>\n"
    "  </Tourney>\n"
    "  <Blitz><Difficulty id=\"0\"/><Difficulty id=\"4\"><User name=\"x&gt;y&apos;z\" score=\"-2147483648\" "
    "n_wins=\"-1\" uuid=\"{00000000-0000-0000-0000-000000000000}\"/></Difficulty></Blitz>\n"
    "</Hiscores>\n";

TEST(HiscoresPrintTest, TheTextEqualsTheDocumentPrintedByteForByte) {
  const std::vector<HiscoresPrintCase> cases = {
      {"the shipped default, localised, with the tourney depot's lists", 60, 30, nullptr, nullptr},
      {"no levels at all: empty holders, childless elements", 0, 0, kHiscoresOddFileXml, nullptr},
      {"a loaded file with empty lists, odd ids and escaped names", 2, 1, kHiscoresOddFileXml, nullptr},
      {"awkward names", 3, 2, nullptr,
       [](CHiscores& hiscores) {
         // The name with an embedded NUL needs its explicit length of 12 (6 + 1 + 5 characters);
         // built from the literal alone it would end after "before".
         const std::vector<std::string> names = {"&<>\"'",
                                                 "Zo\xc3\xab \xe6\x9d\xb1\xe4\xba\xac",
                                                 "",
                                                 HiscoresAllByteValues(),
                                                 std::string("before\0after", 12),
                                                 "\xff\xfe not UTF-8",
                                                 "&amp; already &#38; escaped ]]>"};
         int n = 0;
         for (const std::string& name : names) {
           // The last group of the uuid has 11 digits here, so exactly one more completes it. The
           // remainder by 10 keeps it to one digit if names are added to the list.
           HiscoresEnvironment::SetPlayer("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f" + std::to_string(n % 10), name);
           // Names share the few adventure levels: n = 3 comes back to level 1 with a time of 4
           // against the earlier 1. The tourney levels 1 to 7 receive one name each.
           hiscores.AddAdventureResult(1 + n % 3, 1.0f + static_cast<float>(n));
           hiscores.AddExtrasResult(1 + n % 2, 2.0f + static_cast<float>(n));
           hiscores.AddTourneyResult(1 + n % 20, 10.0f + static_cast<float>(n));
           hiscores.AddBlitzResult(n % 4, n, -n);
           ++n;
         }
       }},
      {"big, negative and tiny numbers", 3, 1, nullptr,
       [](CHiscores& hiscores) {
         HiscoresEnvironment::SetPlayer("ffffffff-ffff-ffff-ffff-ffffffffffff", "Max");
         // Times are written like 50.000000, with six decimals. So 3.4e38 is close to the largest
         // float and gives a very long number, while 1e-7 lies below the last decimal written.
         hiscores.AddAdventureResult(1, 3.4e38f);
         hiscores.AddAdventureResult(2, 1e-7f);
         hiscores.AddAdventureResult(3, 123456.789f);
         hiscores.AddExtrasResult(1, 0.0000005f);
         hiscores.AddTourneyResult(5, 1e30f);
         hiscores.AddTourneyResult(6, 0.1f);
         hiscores.AddBlitzResult(1, INT_MAX, INT_MIN);
         hiscores.AddBlitzResult(2, INT_MIN, INT_MAX);
         hiscores.AddBlitzResult(3, -1, -1);
       }},
      {"full blitz lists of 500 and long tourney lists", 60, 30, nullptr,
       [](CHiscores& hiscores) {
         for (int i = 0; i < 520; ++i) {
           HiscoresEnvironment::SetPlayer("00000000-0000-0000-0000-0000000001ff", "Player " + std::to_string(i));
           // The remainder by 37 makes equal win counts return, while the scores all differ: they
           // start at -100000 and are negative for the first 13 results.
           hiscores.AddBlitzResult(1 + i % 2, i % 37, i * 7919 - 100000);
           // Quarter-second steps from 50 to 64.75, which a float holds exactly.
           if (i < 60) hiscores.AddTourneyResult(1, 50.0f + static_cast<float>(i) * 0.25f);
         }
       }},
  };
  for (const HiscoresPrintCase& test : cases) {
    SCOPED_TRACE(test.what);
    // Each case needs its own environment, since the level counts are fixed at construction. The
    // file has to be written before Open, which does the loading.
    HiscoresEnvironment environment(test.adventure_levels, test.extras_levels);
    if (test.file) environment.save.WriteFile(CHiscores::kFileName, test.file);
    std::unique_ptr<CHiscores> hiscores = environment.Open();
    if (test.fill) test.fill(*hiscores);
    const std::string printed = hiscores->Print();
    // The reference is built from the same object after `fill`, so both texts describe the same
    // tables, whatever the load or the added results made of them.
    EXPECT_EQ(HiscoresDocumentPrint(*hiscores), printed);
    // What reaches the disk is the same text.
    ASSERT_TRUE(hiscores->Save());
    // The text was taken before Save, so this also shows that saving does not change it. Open
    // without an argument therefore gives an object that saves unscrambled.
    EXPECT_EQ(printed, environment.SavedBytes());
  }
}

// The time stamp in this name is a constant, so the cases rely on the environment giving the code
// under test a fixed time.
const char* const kHiscoresKeptName = "hiscores.xml.corrupt-20260314-120509";

// An empty name marks a level without a holder and shows as "-". The %g format drops trailing
// zeros, so 300 and 280.5 appear just so in the expected texts.
std::string HiscoresFileEntry(const CHiscores::TimeRecord& entry) {
  if (entry.name.empty()) return "-";
  char time[32];
  std::snprintf(time, sizeof time, "%g", static_cast<double>(entry.time));
  return entry.name + " " + time;
}

std::string HiscoresFileList(const CHiscores::TimeList& list) {
  std::string text;
  for (const CHiscores::TimeRecord& entry : list) text += (text.empty() ? "" : ", ") + HiscoresFileEntry(entry);
  return text;
}

// Entries read as name, wins/score: "Bram 2/900" has 2 wins and a score of 900. List order is
// kept, so a comparison checks the order as well.
std::string HiscoresFileList(const CHiscores::BlitzList& list) {
  std::string text;
  for (const CHiscores::BlitzRecord& entry : list) {
    text += (text.empty() ? "" : ", ") + entry.name + " " + std::to_string(entry.n_wins) + "/" +
            std::to_string(entry.score);
  }
  return text;
}

// The adventure holders that are set, as "level: name time".
std::string HiscoresFileHolders(const CHiscores::TimeList& table) {
  std::string text;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!table[i].name.empty())
      text += (text.empty() ? "" : ", ") + std::to_string(i + 1) + ": " + HiscoresFileEntry(table[i]);
  }
  return text;
}

// `tourney` brings its own element, while the other parts are only the contents of theirs. That
// lets a case tell <Tourney/>, which gives no lists, from an empty string, which leaves the
// element out and makes the loader take the depot's lists.
std::string HiscoresFileDocument(const std::string& adventure, const std::string& tourney, const std::string& blitz,
                                 const std::string& extras = "") {
  return "<?xml version=\"1.0\"?><Hiscores><Adventure>" + adventure + "</Adventure>" + tourney + "<Blitz>" + blitz +
         "</Blitz><Extras>" + extras + "</Extras></Hiscores>";
}

// Name and time both repeat the level number, so "P60 60" shows at once which element of the file
// filled a level.
std::string HiscoresFileLevels(int count) {
  std::string xml;
  for (int i = 1; i <= count; ++i) {
    xml += "<Level id=\"" + std::to_string(i) + "\" name=\"P" + std::to_string(i) + "\" time=\"" + std::to_string(i) +
           "\" uuid=\"00000000-0000-0000-0000-000000000001\"/>";
  }
  return xml;
}

// A null uuid leaves the attribute out. The values go in unescaped, so they must already be valid
// inside an XML attribute.
std::string HiscoresFileTimeEntry(const char* name, const char* time, const char* uuid) {
  std::string xml = std::string("<User name=\"") + name + "\" time=\"" + time + "\"";
  if (uuid) xml += std::string(" uuid=\"") + uuid + "\"";
  return xml + "/>";
}

// One row of the loading table. `look` reduces the loaded tables to a text that is compared with
// `seen`, so a row checks only the lists it is about.
struct HiscoresLoadCase {
  const char* what;
  // An empty string is not the same as nothing: it stands for an existing file of 0 bytes, which
  // draws a warning, while a missing file draws none.
  std::optional<std::string> file;  // nothing: no file in the save folder
  // Also decides what is on the disk after the object is destroyed: the same bytes when true, the
  // localised default when false.
  bool loads;                       // the player's file, not the default, fills the tables
  // The warnings in order, each by a piece of its text; PATH stands for the file's path.
  std::vector<std::string> warnings;
  bool kept_aside;
  std::function<std::string(const CHiscores&)> look;
  const char* seen;
};

std::string HiscoresDefaultLook(const CHiscores& h) {
  return HiscoresFileHolders(h.GetAdventureTable()) + " | " + HiscoresFileList(h.GetBlitzResults(1)) + " | " +
         HiscoresFileHolders(h.GetExtrasTable());
}
const char* const kHiscoresDefaultSeen = "1: Ada 300, 2: Bram 280.5 | Bram 2/900, Ada 1/100 | 1: Bram 200";

TEST_F(HiscoresFileTest, WhatLoadsAndWhatFallsBackToTheDefault) {
  const std::string uuid_a = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";
  const std::string other_key = [] {
    std::string bytes = kHiscoresSmallXml;
    // Scrambled in place with a key other than the environment's, so the bytes begin with <?xml
    // neither as they stand nor after the loader's own unscrambling.
    ScrambleUserData(&bytes[0], bytes.size(), UserDataScrambleKey{0x01020304u, {1, 2, 3, 4}});
    return bytes;
  }();
  // The first rows fall back to the default, the later ones load the player's file. Of the files
  // that are present but refused, only the empty one is not kept aside. The rows of 1, 2 and 4
  // bytes are shorter than the five characters of <?xml.
  const HiscoresLoadCase cases[] = {
      {"no file: the default, localised", std::nullopt, false, {}, false, HiscoresDefaultLook, kHiscoresDefaultSeen},
      {"an empty file is replaced without being kept",
       std::string(),
       false,
       {"CHiscores: can not read hiscores file: PATH"},
       false,
       HiscoresDefaultLook,
       kHiscoresDefaultSeen},
      {"1 byte",
       std::string("<"),
       false,
       {"CHiscores: hiscores file corrupted - invalid signature."},
       true,
       HiscoresDefaultLook,
       kHiscoresDefaultSeen},
      {"4 bytes",
       std::string("<?xm"),
       false,
       {"CHiscores: hiscores file corrupted - invalid signature."},
       true,
       HiscoresDefaultLook,
       kHiscoresDefaultSeen},
      {"2 other bytes",
       std::string("\x01\xff", 2),
       false,
       {"CHiscores: hiscores file corrupted - invalid signature."},
       true,
       HiscoresDefaultLook,
       kHiscoresDefaultSeen},
      {"scrambled with another key",
       other_key,
       false,
       {"CHiscores: hiscores file corrupted - invalid signature."},
       true,
       HiscoresDefaultLook,
       kHiscoresDefaultSeen},
      {"malformed XML",
       std::string("<?xml version=\"1.0\"?><Hiscores><Adventure>"),
       false,
       {"xml file 'PATH' - parse error", "CHiscores: can not load hiscores file \"PATH\""},
       true,
       HiscoresDefaultLook,
       kHiscoresDefaultSeen},
      {"3 adventure levels of 60",
       HiscoresFileDocument(HiscoresFileLevels(3), "<Tourney/>", ""),
       true,
       {},
       false,
       [](const CHiscores& h) {
         // The table has 60 entries although the file has 3 levels: its size comes from the
         // environment, and levels missing in the file stay without a holder.
         return std::to_string(h.GetAdventureTable().size()) + " " + HiscoresFileHolders(h.GetAdventureTable());
       },
       "60 1: P1 1, 2: P2 2, 3: P3 3"},
      {"70 adventure levels of 60",
       HiscoresFileDocument(HiscoresFileLevels(70), "<Tourney/>", ""),
       true,
       {},
       false,
       [](const CHiscores& h) {
         // Levels 61 to 70 of the file are dropped, and asking for level 61 gives an empty entry,
         // shown as "-".
         return std::to_string(h.GetAdventureTable().size()) + " " + HiscoresFileEntry(h.GetAdventureResult(60)) + " " +
                HiscoresFileEntry(h.GetAdventureResult(61));
       },
       "60 P60 60 -"},
      {"two tourney levels of one id: the later one's users",
       HiscoresFileDocument("",
                            "<Tourney><Level id=\"4\">" + HiscoresFileTimeEntry("Old", "10", uuid_a.c_str()) +
                                "</Level><Level id=\"4\">" + HiscoresFileTimeEntry("New", "30", uuid_a.c_str()) +
                                HiscoresFileTimeEntry("Newer", "20", uuid_a.c_str()) + "</Level></Tourney>",
                            ""),
       true,
       {},
       false,
       [](const CHiscores& h) { return HiscoresFileList(h.GetTourneyResults(4)); },
       "New 30, Newer 20"},
      {"no Tourney element: the depot's lists, names localised",
       HiscoresFileDocument(HiscoresFileLevels(1), "", ""),
       true,
       {"*"},
       false,
       [](const CHiscores& h) {
         // Only the missing section is filled in: 20 tourney levels come from the depot, with 5
         // entries at level 20, while the adventure holder is still the file's own.
         return std::to_string(h.GetTourneyTable().size()) + " " + std::to_string(h.GetTourneyResults(20).size()) +
                " " + h.GetTourneyResults(1).front().name + " | " + HiscoresFileHolders(h.GetAdventureTable());
       },
       "20 5 Orrin | 1: P1 1"},
      {"uuids missing, braced or short: nil, one warning, entries kept",
       HiscoresFileDocument("<Level name=\"A\" time=\"5\"/><Level name=\"B\" time=\"6\" uuid=\"{" + uuid_a + "}\"/>",
                            "<Tourney><Level id=\"2\">" +
                                HiscoresFileTimeEntry("C", "7", "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f") +
                                "</Level></Tourney>",
                            "<Difficulty id=\"1\"><User name=\"D\" n_wins=\"1\" score=\"2\" "
                            "uuid=\"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\"/>"
                            "</Difficulty>"),
       true,
       {"CHiscores: 3 entries of PATH have no readable uuid"},
       false,
       [](const CHiscores& h) {
         // The four digits tell whether the uuids of A, B, C and D are nil. A has none, B's is in
         // braces and C's is one digit short, which gives 111 and the count of 3 in the warning.
         // D's is in capitals, which is accepted, hence the final 0.
         return HiscoresFileHolders(h.GetAdventureTable()) + " | " + HiscoresFileList(h.GetTourneyResults(2)) + " | " +
                std::to_string(h.GetAdventureResult(1).uuid.is_nil()) +
                std::to_string(h.GetAdventureResult(2).uuid.is_nil()) +
                std::to_string(h.GetTourneyResults(2).front().uuid.is_nil()) +
                std::to_string(h.GetBlitzResults(1).front().uuid.is_nil());
       },
       "1: A 5, 2: B 6 | C 7 | 1110"},
      {"times nan and inf: the level stays empty, the tourney entry is dropped",
       HiscoresFileDocument("<Level name=\"A\" time=\"nan\" uuid=\"" + uuid_a +
                                "\"/><Level name=\"B\" time=\"-INF\" uuid=\"" + uuid_a +
                                "\"/><Level name=\"C\" time=\"8\" uuid=\"" + uuid_a + "\"/>",
                            "<Tourney><Level id=\"2\">" + HiscoresFileTimeEntry("D", "inf", uuid_a.c_str()) +
                                HiscoresFileTimeEntry("E", "9", uuid_a.c_str()) +
                                HiscoresFileTimeEntry("F", "1e39", uuid_a.c_str()) + "</Level></Tourney>",
                            ""),
       true,
       {"CHiscores: 4 entries of PATH have a time that is not a finite number"},
       false,
       [](const CHiscores& h) {
         // The four refused entries are A, B, D and F; 1e39 is a plain number but too big for a
         // float. The levels carry no id here, and C stays at level 3, so a refused level keeps
         // its place and the next ones do not move up.
         return HiscoresFileHolders(h.GetAdventureTable()) + " | " + HiscoresFileList(h.GetTourneyResults(2));
       },
       "3: C 8 | E 9"},
  };
  for (const HiscoresLoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one save folder. A kept file from the case before would spoil the check that
    // nothing was kept, and an old hiscores file would be loaded by the case that wants none.
    for (const std::string& name : {std::string(CHiscores::kFileName), std::string(kHiscoresKeptName)})
      std::remove((save / name).c_str());
    log->Clear();
    if (c.file) save.WriteFile(CHiscores::kFileName, *c.file);
    std::unique_ptr<CHiscores> hiscores = Open();
    // A start from the default counts as modified, which is what makes the destructor write it.
    EXPECT_EQ(!c.loads, hiscores->IsModified());
    EXPECT_EQ(c.seen, c.look(*hiscores));
    // A single "*" means that the row does not check its warnings.
    if (c.warnings != std::vector<std::string>{"*"}) {
      const std::vector<std::string> warnings = Warnings();
      // An ASSERT, because the loop below indexes the expected list by the number of warnings
      // found. The message guards against an empty list, since the counts can differ with no
      // warning at all.
      ASSERT_EQ(c.warnings.size(), warnings.size()) << (warnings.empty() ? "" : warnings.front());
      for (std::size_t i = 0; i < warnings.size(); ++i) {
        std::string expected = c.warnings[i];
        // Only the first PATH in a text is replaced, so an expected piece may hold it once.
        const std::size_t at = expected.find("PATH");
        if (at != std::string::npos) expected.replace(at, 4, SavePath());
        EXPECT_NE(std::string::npos, warnings[i].find(expected)) << warnings[i];
      }
    }
    if (c.kept_aside) {
      EXPECT_EQ(*c.file, ReadWholeFile(save / kHiscoresKeptName)) << "the damaged file is kept whole";
      EXPECT_EQ(std::vector<std::string>{"Kept " + SavePath() + " aside as " + (save / kHiscoresKeptName)}, Errors());
    } else {
      EXPECT_FALSE(save.Has(kHiscoresKeptName));
      // Taking front() is valid here because gtest evaluates the streamed message only when the
      // check fails, which means the list is not empty.
      EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
    // Destroyed before the file is read, because the default is written by the destructor.
    hiscores.reset();
    // A start from the default is written at exit; a loaded file is left as it was.
    if (c.loads) {
      EXPECT_EQ(*c.file, SavedBytes());
    } else {
      EXPECT_NE(std::string::npos, SavedBytes().find("name=\"Ada\"")) << SavedBytes();
    }
  }
}

TEST_F(HiscoresFileTest, TheNextStartReadsTheLocalisedNamesAndTranslatesNothing) {
  // Loads the default and destroys the object at once, so the localised tables are saved for the
  // second start.
  Open().reset();
  const int lookups = locale.string_lookups;
  // Makes sure the counter works: if it stayed at 0, the comparison at the end would hold without
  // proving anything.
  EXPECT_GT(lookups, 0);
  std::unique_ptr<CHiscores> again = Open();
  EXPECT_FALSE(again->IsModified());
  EXPECT_EQ(kHiscoresDefaultSeen, HiscoresDefaultLook(*again));
  EXPECT_EQ(lookups, locale.string_lookups);
}

TEST_F(HiscoresFileTest, PlainAndScrambledFilesLoadWhateverTheFlagAndTheNextSaveFollowsIt) {
  struct Row {
    bool scrambled_file;
    bool flag;
  };
  // The four rows cover both kinds of file with both settings of the flag, since loading goes by
  // the file's content and saving by the flag.
  for (const Row row : {Row{false, true}, Row{true, false}, Row{false, false}, Row{true, true}}) {
    SCOPED_TRACE(std::string(row.scrambled_file ? "scrambled" : "plain") + " file, flag " + (row.flag ? "on" : "off"));
    save.WriteFile(CHiscores::kFileName, row.scrambled_file ? Scrambled(kHiscoresSmallXml) : kHiscoresSmallXml);
    std::unique_ptr<CHiscores> hiscores = Open(row.flag);
    EXPECT_FALSE(hiscores->IsModified());
    EXPECT_EQ("Ada 95.5", HiscoresFileEntry(hiscores->GetAdventureResult(1)));
    hiscores->AddAdventureResult(2, 50.0f);
    // Read while the object is alive, as AddAdventureResult saves at once.
    const std::string bytes = SavedBytes();
    // A plain file starts with <?xml, so a difference in the first five characters must appear
    // exactly when the flag is on.
    EXPECT_EQ(row.flag, bytes.compare(0, 5, "<?xml") != 0);
    // Scrambling twice with the same key gives the plain text back, so Scrambled serves to read
    // the saved file as well.
    EXPECT_NE(std::string::npos, (row.flag ? Scrambled(bytes) : bytes).find("name=\"Player\" time=\"50.000000\""));
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(HiscoresFileTest, BlitzListsOutsideTheDifficultiesLoadAndAreWrittenBackAsTheyWere) {
  const std::string odd_lists =
      "<Difficulty id=\"0\"><User name=\"Zed\" score=\"5\" n_wins=\"1\" uuid=\"00000000-0000-0000-0000-000000000000\"/>"
      "<User name=\"Yan\" score=\"9\" n_wins=\"3\" uuid=\"00000000-0000-0000-0000-000000000000\"/></Difficulty>"
      "<Difficulty id=\"4\"><User name=\"Xia\" score=\"1\" n_wins=\"0\" uuid=\"00000000-0000-0000-0000-000000000000\"/>"
      "</Difficulty>";
  save.WriteFile(CHiscores::kFileName, HiscoresFileDocument("", "<Tourney/>", odd_lists));
  std::unique_ptr<CHiscores> hiscores = Open();
  // Yan has more wins and a higher score but stays second: the loader does not sort the list.
  EXPECT_EQ("Zed 1/5, Yan 3/9", HiscoresFileList(hiscores->GetBlitzResults(0))) << "as the file has them";
  // Difficulties 0 and 4 take no new result, while 2 does, as the three checks below show. The
  // valid additions also cause the save whose text is examined at the end.
  for (int difficulty = 0; difficulty <= 4; ++difficulty) hiscores->AddBlitzResult(difficulty, 50, 50);
  EXPECT_EQ("Zed 1/5, Yan 3/9", HiscoresFileList(hiscores->GetBlitzResults(0)));
  EXPECT_EQ("Xia 0/1", HiscoresFileList(hiscores->GetBlitzResults(4)));
  EXPECT_EQ("Player 50/50", HiscoresFileList(hiscores->GetBlitzResults(2)));
  const std::string written = SavedBytes();
  EXPECT_NE(std::string::npos, written.find("<Difficulty id=\"0\">\n"
                                            "            <User name=\"Zed\" score=\"5\" n_wins=\"1\" "
                                            "uuid=\"00000000-0000-0000-0000-000000000000\" />\n"
                                            "            <User name=\"Yan\" score=\"9\" n_wins=\"3\" "
                                            "uuid=\"00000000-0000-0000-0000-000000000000\" />\n"
                                            "        </Difficulty>"))
      << written;
}

TEST_F(HiscoresFileTest, AFailedWriteWarnsAndLeavesTheOldFileByteEqual) {
  using platform::ReplaceFault;
  save.WriteFile(CHiscores::kFileName, kHiscoresSmallXml);
  // Each kind of failure starts from the intact file: the result added in one pass never reaches
  // the disk, so the next Open finds the old tables.
  for (ReplaceFault fault : {ReplaceFault::Write, ReplaceFault::Sync, ReplaceFault::Rename}) {
    log->Clear();
    std::unique_ptr<CHiscores> hiscores = Open();
    // Set after loading, so that it meets the save made by AddAdventureResult.
    os->SetReplaceFault(fault);
    hiscores->AddAdventureResult(3, 1.0f);
    EXPECT_TRUE(hiscores->IsModified()) << "tried again at exit";
    EXPECT_EQ(kHiscoresSmallXml, SavedBytes());
    EXPECT_EQ(std::vector<std::string>{"Hiscores: can not save \"" + SavePath() + "\""}, Warnings());
    // The destructor tries to save again. The fault is still set, so this attempt fails too and
    // must leave the file as it was; resetting the fault earlier would let the new result through.
    hiscores.reset();
    EXPECT_EQ(kHiscoresSmallXml, SavedBytes());
    // The listing is appended to the folder's path, so the two sides are equal only when the
    // hiscores file is the single name in it.
    EXPECT_EQ(save.Path() + "/" + CHiscores::kFileName, save / save.Listing()) << "no temporary file is left";
    os->SetReplaceFault(ReplaceFault::None);
  }
}

TEST_F(HiscoresFileTest, ANewResultIsWrittenAtOnceAndSurvivesAKillRightAfter) {
  save.WriteFile(CHiscores::kFileName, kHiscoresSmallXml);
  // A game that enters a result and is killed at once: nothing runs at exit.
  const pid_t game = fork();
  ASSERT_NE(-1, game);
  if (game == 0) {
    std::unique_ptr<CHiscores> killed = Open();
    killed->AddAdventureResult(8, 12.25f);
    // SIGKILL can not be caught, so no destructor runs and the child never reaches the parent's
    // checks below. What the parent finds was written by AddAdventureResult itself.
    raise(SIGKILL);
  }
  int status = 0;
  // Waits for the child before the file is opened, so the two processes do not use the save folder
  // at the same time.
  ASSERT_EQ(game, waitpid(game, &status, 0));
  // WTERMSIG has a meaning only after WIFSIGNALED. The check tells the intended kill from a child
  // that crashed or left earlier.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  std::unique_ptr<CHiscores> playing = Open();
  EXPECT_EQ("Player 12.25", HiscoresFileEntry(playing->GetAdventureResult(8)));
  playing->AddAdventureResult(7, 33.5f);
  EXPECT_FALSE(playing->IsModified());
  // The next start while the first object still lives, as after a crash.
  std::unique_ptr<CHiscores> next = Open();
  EXPECT_EQ("Player 33.5", HiscoresFileEntry(next->GetAdventureResult(7)));
  // A result that changes nothing writes nothing.
  const std::string before = SavedBytes();
  // 40 is slower than the 33.5 already held at level 7, and level 99 takes no tourney result, so
  // neither call changes a table.
  playing->AddAdventureResult(7, 40.0f);
  playing->AddTourneyResult(99, 1.0f);
  EXPECT_EQ(before, SavedBytes());
}

// Something at the path that exists but gives no bytes (here a folder) is moved aside, not
// written over.
TEST_F(HiscoresFileTest, AnUnreadableFileIsKeptAsideBeforeTheDefaultIsWritten) {
  save.MakeFolder(CHiscores::kFileName);
  // A file inside makes the folder recognisable: finding it under the kept name shows that the
  // folder was moved whole.
  save.WriteFile(std::string(CHiscores::kFileName) + "/inside", "kept");
  std::unique_ptr<CHiscores> hiscores = Open();
  EXPECT_TRUE(hiscores->IsModified());
  const std::vector<std::string> warnings = Warnings();
  ASSERT_FALSE(warnings.empty());
  // Only the last warning is compared, as the failed read may add its own before it.
  EXPECT_EQ("CHiscores: can not read hiscores file: " + SavePath(), warnings.back());
  EXPECT_EQ("kept", ReadWholeFile(save / kHiscoresKeptName + "/inside"));
  // The destructor writes the default as a file under the name that the folder held, which works
  // only because the folder was moved away.
  hiscores.reset();
  EXPECT_NE(std::string::npos, SavedBytes().find("name=\"Ada\""));
}

TEST_F(HiscoresFileTest, WithoutAKeyAScrambledFileIsDamagedAndSavesArePlain) {
  save.WriteFile(CHiscores::kFileName, Scrambled(kHiscoresSmallXml));
  // Constructed directly instead of through Open, to pass crypts without a key while the flag
  // still asks for scrambled saves.
  auto hiscores = std::make_unique<CHiscores>(true, UserDataCrypt(), UserDataCrypt(), SaveFolder());
  EXPECT_TRUE(hiscores->IsModified());
  EXPECT_EQ(std::vector<std::string>{"CHiscores: hiscores file corrupted - invalid signature."}, Warnings());
  EXPECT_EQ(Scrambled(kHiscoresSmallXml), ReadWholeFile(save / kHiscoresKeptName));
  hiscores.reset();
  // A find result of 0 means that the file begins with the signature, so it was saved plain in
  // spite of the flag.
  EXPECT_EQ(0u, SavedBytes().find("<?xml"));
  const std::vector<std::string> errors = Errors();
  // The first error reports the file kept aside at loading; the second appears when the destructor
  // saves without a key.
  ASSERT_EQ(2u, errors.size());
  EXPECT_EQ("CHiscores: no scramble key; saving the hiscores unscrambled.", errors[1]);
}

TEST_F(HiscoresFileTest, TheShippedDefaultMissingOrMalformedIsFatal) {
  const std::pair<std::optional<std::string>, const char*> rows[] = {
      {std::nullopt, "CHiscores: can read default hiscores file."},
      {std::string(), "CHiscores: can read default hiscores file."},
      {std::string("<?xml version=\"1.0\"?><Hiscores>"), "CHiscores: can not load default hiscores file."},
  };
  for (const auto& row : rows) {
    // Removes the default that the environment or the row before put there, so the first row
    // really has no file.
    std::remove((data / CHiscores::kDefaultFile).c_str());
    if (row.first) data.WriteFile(CHiscores::kDefaultFile, *row.first);
    try {
      Open();
      // Reached only if Open returns normally. Without it a row that raises nothing would pass
      // unnoticed.
      ADD_FAILURE() << "no fatal failure for " << row.second;
    } catch (const core::crush_exception& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(row.second)) << e.what();
    }
  }
}

TEST(HiscoresUuidTextTest, OnlyTheCanonicalFormParses) {
  const std::pair<const char*, bool> rows[] = {
      {"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9", true},   {"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", true},
      {"00000000-0000-0000-0000-000000000000", true},   {"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", false},
      {"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f", false},   {"0a1b2c3d4e5f607182930a4b5c6d7e8f9aa", false},
      {"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9 ", false}, {" 0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9", false},
      {"0a1b2c3d-4e5f-6071-8293+a4b5c6d7e8f9", false},  {"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8g9", false},
      {"0a1b2c3d-4e5f-607-18293-a4b5c6d7e8f9", false},  {"", false},
  };
  for (const auto& row : rows) {
    boost::uuids::uuid uuid{};
    // A marker that none of the refused texts would leave in place if the parser wrote digits as
    // it read them. Some rows go wrong only near the end, such as the one with a g in its last
    // group.
    uuid.data[0] = 0x77;
    EXPECT_EQ(row.second, ParseUuidText(row.first, uuid)) << row.first;
    if (row.second) {
      // Capitals are accepted but the text comes back in small letters, so the expected value is
      // lowered first. The cast to unsigned char is needed because tolower is undefined for
      // negative values other than EOF.
      std::string lower = row.first;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(lower, UuidToText(uuid));
    } else {
      EXPECT_EQ(0x77, uuid.data[0]) << "a refused text leaves the uuid alone";
    }
  }
}

// The loader's harness over its seeds and their mutants, plain and scrambled: every input
// loads, or falls back with a documented warning and is kept aside, and what it holds is
// written and read back the same.
TEST(HiscoresMutationTest, EveryMutantLoadsOrFallsBackAndRoundTrips) {
  const auto seeds = HiscoresFileSeeds();
  // Fixes the number of seeds, so a list that came back empty or shortened can not make the test
  // pass with less work.
  ASSERT_EQ(4u, seeds.size());
  // A fixed start makes the same mutants in each run, so a reported mutant number can be found
  // again. It grows by one for each seed, which gives every seed its own sequence.
  uint32_t seed_number = 5101;
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.first);
    // The untouched seed goes first, so a failure there is not mistaken for the effect of a
    // mutation.
    EXPECT_EQ("", CheckHiscoresFileInput(seed.second.data(), seed.second.size()));
    ByteMutator mutator(std::string(seed.second.begin(), seed.second.end()), seed_number++);
    for (int i = 0; i < 100; ++i) {
      const std::string mutant = mutator.Next();
      EXPECT_EQ("", CheckHiscoresFileInput(reinterpret_cast<const uint8_t*>(mutant.data()), mutant.size()))
          << "mutant " << i;
    }
  }
}

// Hand-made hostile files: long values, huge counts, numbers out of range, bad uuids.
TEST(HiscoresMutationTest, HostileFilesLoadOrFallBack) {
  // The two ids are the largest and smallest 32-bit int. The users have no name and no uuid, and
  // 1e-45 is close to the smallest float above zero.
  std::string many_users = "<?xml version=\"1.0\"?><Hiscores><Tourney><Level id=\"2147483647\">";
  for (int i = 0; i < 3000; ++i) many_users += "<User time=\"1e-45\"/>";
  many_users += "</Level></Tourney><Blitz><Difficulty id=\"-2147483648\">";
  // Both numbers are beyond the range of a 32-bit int, one at each end.
  for (int i = 0; i < 3000; ++i) many_users += "<User n_wins=\"99999999999\" score=\"-99999999999\"/>";
  many_users += "</Difficulty></Blitz></Hiscores>";
  // The time is the largest finite float written out in full, unlike the 1e39 of the loading
  // table, which is over the limit. The uuid has only hyphens and is far longer than a real one.
  const std::string long_name = "<?xml version=\"1.0\"?><Hiscores><Adventure><Level name=\"" +
                                std::string(100000, 'n') +
                                "\" time=\"340282346638528859811704183484516925440\" uuid=\"" + std::string(5000, '-') +
                                "\"/></Adventure></Hiscores>";
  // The last input needs its length of 17 (5 + 1 + 11 characters), or the string would end at the
  // NUL and repeat the bare <?xml input.
  const std::string inputs[] = {many_users,        long_name,
                                "<?xml",           "<?xml version=\"1.0\"?>",
                                "<?xml?><Other/>", std::string("<?xml\0<Hiscores/>", 17)};
  for (const std::string& input : inputs) {
    // An empty answer from the harness means no problem. The message is cut to 60 characters
    // because two of the inputs are very long.
    EXPECT_EQ("", CheckHiscoresFileInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()))
        << input.substr(0, 60);
  }
}

}  // namespace
}  // namespace zant::test
