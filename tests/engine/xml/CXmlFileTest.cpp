/*
 * Exercises CXmlFile from opening a document by name, text or stream, through lookup and building,
 * to printing and saving. A false second constructor argument makes the first one a file name, a
 * true one makes it the XML text itself. Names resolve in the in-memory file system when reading,
 * while Save writes to the real disk, so the save tests add a temporary folder. Malformed content
 * given to a constructor raises a crash; a missing file, empty data or a malformed file given to
 * Load ends as a warning and an empty document. gtest builds the fixture anew for each test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "XmlFixtures.h"
#include "core/crush_exception.h"
#include "support/DebugCapture.h"
#include "support/FakeOsServices.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"
#include "xml/CXmlFile.h"

namespace {

using namespace zant;
using test::Describe;
using Lines = std::vector<std::string>;

// The text of the crash that constructing a file raises; empty when none.
template <class Make>
std::string CrashText(Make make) {
  test::DebugCapture quiet;
  try {
    make();
  } catch (const core::crush_exception& crash) {
    // The text is copied into the returned string, since the exception is gone once the handler
    // ends. Other exception types pass through and fail the test.
    return crash.what();
  }
  return std::string();
}

class CXmlFileTest : public ::testing::Test {
protected:
  test::ScopedRecordingLog log;
  test::ScopedMemoryFileSystem fs;

  // Warnings add up over the whole test, so a later check sees the lines of earlier calls too, in
  // call order.
  Lines Warnings() { return log->Lines("Warning"); }
};

TEST_F(CXmlFileTest, OpensThroughTheFileSystem) {
  fs->files["Dialogs.xml"] = test::kDialogsXml;
  const xml_file_ptr file(new CXmlFile("Dialogs.xml", false));
  EXPECT_EQ(file->GetNodes("Dialogs/Dialog").GetCount(), 2u);
  EXPECT_EQ(Warnings(), Lines());
}

TEST_F(CXmlFileTest, MissingFileIsOneWarningAndAnEmptyDocument) {
  const CXmlFile file(std::string("missing.xml"), false);
  EXPECT_EQ(Warnings(), Lines{"Error: failed to open xml file 'missing.xml'!"});
  EXPECT_FALSE(file.GetNode("Dialogs").IsValid());
  // A node that was not found can still be asked for attributes; it answers with the caller's
  // default, here 7.
  EXPECT_EQ(file.GetNode("Dialogs").GetAttributeInt("id", 7), 7);
}

TEST_F(CXmlFileTest, EmptyDataIsAWarning) {
  fs->files["empty.xml"] = "";
  const CXmlFile from_file("empty.xml", false);
  const CXmlFile from_text("", true);
  CXmlFile from_stream("stream.xml", read_data_ptr(new test::StringReadData("")));
  // A null stream is treated like an empty one. The file keeps the name it was constructed with,
  // so the fourth expected line equals the third.
  EXPECT_FALSE(from_stream.SetData(nullptr));
  // One line for each of the four attempts above, in that order. The document built from text has
  // no file name, hence the empty quotes in the second line.
  EXPECT_EQ(Warnings(), (Lines{"Error: xml 'empty.xml' - failed to set data because it's empty!",
                               "Error: xml '' - failed to set data because it's empty!",
                               "Error: xml 'stream.xml' - failed to set data because it's empty!",
                               "Error: xml 'stream.xml' - failed to set data because it's empty!"}));
  EXPECT_EQ(from_file.GetNodes("//*").GetCount(), 0u);
}

TEST_F(CXmlFileTest, MalformedShippedContentIsFatal) {
  fs->files["bad.xml"] = "<Dialogs><Dialog></Dialogs>";
  const std::string text = CrashText([] { CXmlFile file("bad.xml", false); });
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  // The rest of the message is left open apart from the word checked next.
  EXPECT_EQ(text.rfind("xml file 'bad.xml' - parse error 'Start-end tags mismatch", 0), 0u) << text;
  EXPECT_NE(text.find("offset"), std::string::npos) << text;

  // The attribute value opens with a single quote that is not closed, and a document built from
  // text is reported under an empty name.
  EXPECT_EQ(CrashText([] { CXmlFile file("<a b='1>", true); }).rfind("xml file '' - parse error '", 0), 0u);
  EXPECT_EQ(CrashText([] {
              CXmlFile file("s.xml", read_data_ptr(new test::StringReadData("<a><")));
            }).rfind("xml file 's.xml' - parse error '", 0),
            0u);
}

TEST_F(CXmlFileTest, SetDataOnAStreamWithoutMemory) {
  CXmlFile file;
  // The false argument sets this stream apart from the others in these tests, which leave it at
  // its default; the parsed document must come out the same.
  EXPECT_TRUE(file.SetData(read_data_ptr(new test::StringReadData(test::kResourcesXml, false))));
  EXPECT_EQ(file.GetNodes("//Font").GetCount(), 3u);
}

TEST_F(CXmlFileTest, ParsingStopsAtTheFirstNul) {
  // The NUL is appended as a char because a literal with it inside would be cut there on
  // conversion to std::string. The first part is 11 characters, so the NUL sits at index 11 and
  // the garbage after it would be a parse error if it were read.
  const std::string complete = std::string("<a id='x'/>") + '\0' + "<<garbage";
  const CXmlFile file(complete, true);
  EXPECT_EQ(Describe(file.GetNode("a")), "x");
  const CXmlFile streamed("nul.xml", read_data_ptr(new test::StringReadData(complete)));
  EXPECT_EQ(Describe(streamed.GetNode("a")), "x");

  // What follows the NUL does not finish the document.
  const std::string cut = std::string("<a>") + '\0' + "</a>";
  // Stopping at the NUL leaves just "<a>", an element without its end tag, so the constructor has
  // to crash although the stream does hold "</a>".
  EXPECT_NE(CrashText([&] { CXmlFile broken("cut.xml", read_data_ptr(new test::StringReadData(cut))); }), "");
}

TEST_F(CXmlFileTest, LoadReportsAMalformedFileAsAWarning) {
  fs->files["config.xml"] = "<Config><Option value='1'></Config";
  // Starts with a good document, so that the check for emptiness below shows the failed Load
  // dropped the old content and did not simply find nothing.
  CXmlFile file(test::kDialogsXml, true);
  // Set to true beforehand, so the false checked below can come from nowhere but Load.
  bool loaded = true;
  EXPECT_NO_THROW(loaded = file.Load("config.xml"));
  EXPECT_FALSE(loaded);
  const Lines warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("xml file 'config.xml' - parse error '", 0), 0u) << warnings[0];
  EXPECT_FALSE(file.GetNode("Dialogs").IsValid());  // left empty
  // A failed load must leave the source as it was, so that a damaged configuration can still be
  // repaired by hand.
  EXPECT_EQ(fs->files["config.xml"], "<Config><Option value='1'></Config");
}

TEST_F(CXmlFileTest, LoadOfAGoodOrMissingFile) {
  fs->files["config.xml"] = "<Config><Option value='1'/></Config>";
  CXmlFile file;
  EXPECT_TRUE(file.Load("config.xml"));
  EXPECT_EQ(file.GetNode("Config/Option").GetAttributeInt("value", 0), 1);
  EXPECT_EQ(Warnings(), Lines());

  EXPECT_FALSE(file.Load("gone.xml"));
  // Failing to open the second file also discards the document of the first, so callers cannot go
  // on with the old settings after a false result.
  EXPECT_FALSE(file.GetNode("Config").IsValid());
  EXPECT_EQ(Warnings(), Lines{"Error: failed to open xml file 'gone.xml'!"});
}

TEST_F(CXmlFileTest, HandlesKeepTheirDocumentAlive) {
  xml_file_ptr file(new CXmlFile(test::kDialogsXml, true));
  const CXmlNode danger = file->GetNode("//Danger");
  // The list is taken through a temporary node that dies at the end of this statement, so it must
  // hold the document by itself.
  const CXmlNodeList controls = file->GetNode("Dialogs/Dialog").GetNodes("Control");
  // Drops the one pointer to the file that this test holds. What is read from here on works
  // because the node and the list keep the parsed tree alive.
  file.reset();
  EXPECT_EQ(danger.GetAttributeInt("level", 0), 1);
  ASSERT_EQ(controls.GetCount(), 2u);
  EXPECT_EQ(controls.GetNode(1).GetAttribute("text"), "OK");
}

TEST_F(CXmlFileTest, SetDataKeepsHandlesOnTheOldDocument) {
  CXmlFile file(test::kDialogsXml, true);
  const CXmlNode old_root = file.GetNode("Dialogs");
  // SetData puts a new tree in place and does not clear the old one, which old_root still refers
  // to; its two Dialog children stay reachable while the file itself answers from the new content.
  EXPECT_TRUE(file.SetData(read_data_ptr(new test::StringReadData(test::kResourcesXml))));
  EXPECT_FALSE(file.GetNode("Dialogs").IsValid());
  EXPECT_EQ(Describe(old_root), "dialogs");
  EXPECT_EQ(old_root.GetNodes("Dialog").GetCount(), 2u);
}

TEST_F(CXmlFileTest, BuildsAndPrintsADocument) {
  CXmlFile file;
  CXmlNode root = file.CreateRoot("Profile");
  ASSERT_TRUE(root.IsValid());
  CXmlNode child = file.CreateNode(root, "Level");
  EXPECT_TRUE(child.SetAttributeInt("number", 3));
  // An invalid parent yields an invalid node, not an element detached from the document.
  EXPECT_FALSE(file.CreateNode(CXmlNode(), "Orphan").IsValid());

  test::StringWriteData out;
  EXPECT_TRUE(file.SaveTo(&out));
  // The declaration is written although the test never added one. The layout is fixed here too:
  // four spaces per level, a space before the closing slash and a newline at the end.
  EXPECT_EQ(out.text, "<?xml version=\"1.0\"?>\n<Profile>\n    <Level number=\"3\" />\n</Profile>\n");
}

TEST_F(CXmlFileTest, SaveToRefusesEmptyAndShortWrites) {
  CXmlFile empty;
  test::StringWriteData out;
  EXPECT_FALSE(empty.SaveTo(&out));
  EXPECT_FALSE(empty.SaveTo(nullptr));

  CXmlFile file(test::kDialogsXml, true);
  // The stream takes 10 characters in total, fewer than the document needs, so the write comes
  // back short and SaveTo must report it.
  out.capacity = 10;
  EXPECT_FALSE(file.SaveTo(&out));
}

// A stream that records each piece it is handed and stops taking after a set total.
class CXmlFileChunkStream : public test::StringWriteData {
public:
  unsigned Write(const void* source, unsigned count) override {
    // Records the size offered, before the base class decides how much it takes, so a piece that
    // is cut short is counted as well.
    pieces.push_back(count);
    return StringWriteData::Write(source, count);
  }
  std::vector<unsigned> pieces;
};

// A document far larger than the printer's own chunk: the stream gets it piece by piece,
// and the pieces add up to exactly the printed text.
TEST_F(CXmlFileTest, SaveToStreamsTheTextInPiecesEqualToPrint) {
  CXmlFile file;
  CXmlNode root = file.CreateRoot("Hiscores");
  for (int i = 0; i < 2000; ++i) {
    CXmlNode user = file.CreateNode(root, "User");
    user.SetAttributeInt("id", i);
    // Markup characters, quotes and a tab make the printer escape text throughout, so a piece
    // boundary that lost or doubled characters would show in the comparison below.
    user.SetAttribute("name", "A & \"B\" <" + std::to_string(i) + ">\t");
  }
  // Print appends to the string. The five characters put here must survive, and they are skipped
  // with substr(5) when the text is compared with the stream's.
  std::string printed = "kept ";
  file.Print(printed);
  ASSERT_GT(printed.size(), 100000u);
  EXPECT_EQ(printed.compare(0, 5, "kept "), 0);

  CXmlFileChunkStream whole;
  EXPECT_TRUE(file.SaveTo(&whole));
  EXPECT_EQ(whole.text, printed.substr(5));
  EXPECT_GT(whole.pieces.size(), 1u);

  // Refused part-way: false, and nothing more is offered after the short write.
  CXmlFileChunkStream short_stream;
  // Room for the whole first piece and seven characters of the second: with a first piece of 1000
  // the capacity would be 1007. Two recorded pieces then mean the printer stopped at the short
  // one; a third would mean it went on.
  short_stream.capacity = whole.pieces[0] + 7;
  EXPECT_FALSE(file.SaveTo(&short_stream));
  EXPECT_EQ(short_stream.pieces.size(), 2u);
  EXPECT_EQ(short_stream.text, whole.text.substr(0, short_stream.capacity));

  // An empty document prints nothing and appends nothing.
  std::string empty_text;
  CXmlFile().Print(empty_text);
  EXPECT_TRUE(empty_text.empty());
}

// Files on disk under a temporary folder removed afterwards.
class CXmlFileSaveTest : public CXmlFileTest {
protected:
  static std::string Read(const std::string& name) { return test::ReadWholeFile(name); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller continues. Binary mode keeps newlines untranslated.
  static void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

  test::ScopedOsServices os;
  test::TempFolder folder;
  // Built from folder, so it has to be declared after it: members are initialised in declaration
  // order.
  std::string path = folder / "config.xml";
};

TEST_F(CXmlFileSaveTest, CreatedDocumentSavesWithTheDeclaration) {
  CXmlFile file;
  // The handle returned by CreateRoot is a temporary, yet the attribute stays, because it is set
  // on the document's element and not on a copy.
  file.CreateRoot("Config").SetAttribute("version", "2");
  EXPECT_TRUE(file.Save(path.c_str()));
  const std::string text = Read(path);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>", 0), 0u) << text;
  EXPECT_EQ(CXmlFile(text, true).GetNode("Config").GetAttribute("version"), "2");
}

TEST_F(CXmlFileSaveTest, NewlinesAndTabsInAttributesSurvive) {
  const std::string value = "line one\nline two\tafter a tab\r";
  CXmlFile file;
  file.CreateRoot("Config").SetAttribute("text", value);
  ASSERT_TRUE(file.Save(path.c_str()));
  EXPECT_EQ(CXmlFile(Read(path), true).GetNode("Config").GetAttribute("text"), value);

  // Written raw by hand, they are kept too.
  const CXmlFile raw("<Config text=\"a\nb\tc\"/>", true);
  // The attribute normalisation of the XML standard would give "a b c"; this parser setup keeps
  // the characters as written.
  EXPECT_EQ(raw.GetNode("Config").GetAttribute("text"), "a\nb\tc");
}

TEST_F(CXmlFileSaveTest, SaveWithoutAPathUsesTheFileName) {
  // The document is read from the in-memory file system, and nothing exists at this path on disk
  // until Save runs. The level 2 read back below therefore comes from the save.
  fs->files[path] = "<Config level='1'/>";
  CXmlFile file(path, false);
  CXmlNode config = file.GetNode("Config");
  config.SetAttributeInt("level", 2);
  EXPECT_TRUE(file.Save());
  // An empty path means the same as none: the name the file was opened with.
  EXPECT_TRUE(file.Save(""));
  EXPECT_EQ(CXmlFile(Read(path), true).GetNode("Config").GetAttributeInt("level", 0), 2);

  CXmlFile unnamed("<Config/>", true);
  // A document made from text has no name to fall back on, so there is nowhere to save it.
  EXPECT_FALSE(unnamed.Save());
}

TEST_F(CXmlFileSaveTest, FailedSaveLeavesTheOldFile) {
  const std::string old_text = "<Config level=\"1\" />\n";
  Write(path, old_text);
  CXmlFile file("<Config level='2'/>", true);
  // Makes the replacing of the target fail. The old content survives only if the new text has not
  // been written straight into the target.
  os->fail_replace = true;
  EXPECT_FALSE(file.Save(path.c_str()));
  EXPECT_EQ(Read(path), old_text);

  // An empty document never wipes the file.
  os->fail_replace = false;
  // With replacing allowed again, the false result comes from the document being empty and not
  // from the simulated failure.
  EXPECT_FALSE(CXmlFile().Save(path.c_str()));
  EXPECT_EQ(Read(path), old_text);
}

}  // namespace
