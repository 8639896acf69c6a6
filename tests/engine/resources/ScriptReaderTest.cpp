/*
 * Checks in which order a resource script and the scripts it includes are handed to the caller.
 * Each test puts small scripts into the fixture's file system and reads one of them through
 * ReadItems, which collects the Item aliases document by document, so the expected list is the
 * order of the visits. Includes come before the script that names them, an include of a script
 * still being read is dropped with a warning, and an absent one adds nothing. The fixture's XML
 * cache and log are shared within a test, so a test that runs several cases must clear them in
 * between.
 */
#include "resources/caches/impl/ScriptReader.h"

#include <string>
#include <vector>

#include "CacheFixture.h"

namespace zant::test {
namespace {

class ScriptReaderTest : public CacheFixture {
protected:
  // The aliases of the Item elements, in the order they were read.
  std::vector<std::string> ReadItems(const std::string& name, bool with_includes = true) {
    std::vector<std::string> items;
    // A new reader for each call, so nothing about scripts being read carries over from an earlier
    // one.
    resources_impl::ScriptReader reader(xml, with_includes);
    // The callback runs once for each document read, included ones as well, so the aliases pile up
    // in the order of the visits.
    reader.ReadFile(name, [&](const CXmlFile& document) {
      // The query looks under a ResourceScript root, which the bodies given to AddScript do not
      // spell out themselves.
      const CXmlNodeList nodes = document.GetNodes("//ResourceScript/Item");
      for (unsigned i = 0; i < nodes.GetCount(); ++i) items.push_back(nodes.GetNode(i).GetAttribute("alias"));
    });
    return items;
  }
};

// The place of an Item relative to an Include does not matter: "main1" stands before both includes
// and still comes after "c", "a" and "b". The include names also differ from the stored ones in
// case and slash, as "sub\C.XML" must find "sub/c.xml".
TEST_F(ScriptReaderTest, IncludesAreReadFirstNestedOnesBeforeTheirParentInDocumentOrder) {
  AddScript("main.xml", R"(<Item alias="main1"/><Include file="A.xml"/><Item alias="main2"/><Include file="b.xml"/>)");
  AddScript("a.xml", R"(<Item alias="a"/><Include file="sub\C.XML"/>)");
  AddScript("b.xml", R"(<Item alias="b"/>)");
  AddScript("sub/c.xml", R"(<Item alias="c"/>)");
  EXPECT_EQ((std::vector<std::string>{"c", "a", "b", "main1", "main2"}), ReadItems("main.xml"));
  EXPECT_TRUE(Warnings().empty());
}

// The include names a script that exists, so the absence of "a" comes from the flag and not from a
// failed load.
TEST_F(ScriptReaderTest, WithoutIncludesOnlyTheDocumentIsRead) {
  AddScript("main.xml", R"(<Include file="a.xml"/><Item alias="main"/>)");
  AddScript("a.xml", R"(<Item alias="a"/>)");
  EXPECT_EQ((std::vector<std::string>{"main"}), ReadItems("main.xml", false));
}

// The one warning is the XML cache's own; the reader adds none and goes on to the including
// script.
TEST_F(ScriptReaderTest, MissingIncludeAddsNothingAndTheScriptStillLoads) {
  AddScript("main.xml", R"(<Include file="gone.xml"/><Item alias="main"/>)");
  EXPECT_EQ((std::vector<std::string>{"main"}), ReadItems("main.xml"));
  EXPECT_EQ((std::vector<std::string>{"xml cache: file 'gone.xml' has no data."}), Warnings());
}

// The self-include is written "MAIN.xml" but must be recognised as "main.xml", so the names are
// compared, and reported, in their normalised form.
TEST_F(ScriptReaderTest, CyclesAreCutWithOneWarningEach) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> scripts;
    std::vector<std::string> items;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"itself",
       {{"main.xml", R"(<Include file="MAIN.xml"/><Item alias="main"/>)"}},
       {"main"},
       {"Error: script 'main.xml' includes 'main.xml', which is already being read; include ignored."}},
      {"through another",
       {{"main.xml", R"(<Include file="a.xml"/><Item alias="main"/>)"},
        {"a.xml", R"(<Include file="main.xml"/><Item alias="a"/>)"}},
       {"a", "main"},
       {"Error: script 'a.xml' includes 'main.xml', which is already being read; include ignored."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    files->files.clear();
    // Both cases define "main.xml", and a document cached for the first could otherwise answer for
    // the second.
    xml.Clear();
    for (const auto& [name, body] : c.scripts) AddScript(name, body);
    EXPECT_EQ(c.items, ReadItems("main.xml"));
    EXPECT_EQ(c.warnings, Warnings());
  }
}

// Only a script that is still being read counts as a cycle. "shared.xml" is finished by the time
// "b.xml" asks for it, so it is read again and its items appear twice.
TEST_F(ScriptReaderTest, DiamondIsReadTwiceWithoutWarning) {
  AddScript("main.xml", R"(<Include file="a.xml"/><Include file="b.xml"/>)");
  AddScript("a.xml", R"(<Include file="shared.xml"/><Item alias="a"/>)");
  AddScript("b.xml", R"(<Include file="shared.xml"/><Item alias="b"/>)");
  AddScript("shared.xml", R"(<Item alias="shared"/>)");
  EXPECT_EQ((std::vector<std::string>{"shared", "a", "shared", "b"}), ReadItems("main.xml"));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(ScriptReaderTest, DeepChainIsReadWholeInnermostFirst) {
  const int depth = 50;
  for (int i = 0; i < depth; ++i) {
    // Each script includes the next and the last includes none: s0 leads to s1 and so on to s49,
    // whose item must come out first.
    const std::string next = i + 1 < depth ? "<Include file=\"s" + std::to_string(i + 1) + ".xml\"/>" : "";
    AddScript("s" + std::to_string(i) + ".xml", next + "<Item alias=\"" + std::to_string(i) + "\"/>");
  }
  const std::vector<std::string> items = ReadItems("s0.xml");
  ASSERT_EQ(static_cast<size_t>(depth), items.size());
  EXPECT_EQ("49", items.front());
  EXPECT_EQ("0", items.back());
}

TEST_F(ScriptReaderTest, MissingScriptReadsNothing) {
  resources_impl::ScriptReader reader(xml, true);
  bool called = false;
  // A script without data is reported by the return value, and the callback must not run with an
  // empty document.
  EXPECT_FALSE(reader.ReadFile("gone.xml", [&](const CXmlFile&) { called = true; }));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace zant::test
