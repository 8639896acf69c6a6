#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlFixtures.h"
#include "xml/CXmlFile.h"

namespace {

using namespace zant;
using zant::test::Describe;
using Names = std::vector<std::string>;

class XmlQueryTest : public ::testing::Test {
protected:
  CXmlFile dialogs{test::kDialogsXml, true};
  CXmlFile resources{test::kResourcesXml, true};
  CXmlNode dialog1 = dialogs.GetNode("Dialogs/Dialog[@id='ID_MAIN']");
};

TEST_F(XmlQueryTest, DocumentQueries) {
  const struct {
    const CXmlFile* file;
    const char* xpath;
    Names expected;
  } cases[] = {
      {&dialogs, "Dialogs", {"dialogs"}},
      {&dialogs, "/Dialogs", {"dialogs"}},
      {&dialogs, "Dialogs/Dialog", {"ID_MAIN", "ID_SECOND"}},
      // A plain path starts at the document, not under the root element.
      {&dialogs, "Dialog", {}},
      {&dialogs, "//Danger", {"1", "2"}},
      {&resources, "//ResourceScript/Font", {"f1", "f2", "f3"}},
      {&resources, "//ResourceScript/Include", {"i1"}},
      {&resources, "//ResourceScript", {"first", "second"}},
      // Document order even where the expression lists the later nodes first.
      {&resources, "//Include | //Font", {"f1", "i1", "f2", "f3"}},
      {&dialogs, "bad[[", {}},
      {&dialogs, "count(//Control)", {}},
      {&dialogs, "//Control/@id", {}},
      {&dialogs, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xpath);
    EXPECT_EQ(Describe(c.file->GetNodes(c.xpath)), c.expected);
    EXPECT_EQ(Describe(c.file->GetNode(std::string(c.xpath))), c.expected.empty() ? "(invalid)" : c.expected[0]);
  }
}

TEST_F(XmlQueryTest, NodeQueries) {
  ASSERT_TRUE(dialog1.IsValid());
  const struct {
    const char* xpath;
    Names expected;
  } cases[] = {
      // A plain name: this dialog's children only.
      {"Control", {"ID_PAGES", "ID_OK"}},
      {"Settings", {"?"}},
      // A path: searched around this dialog, never in the other one.
      {"Settings/Danger", {"1"}},
      {"Control[@id='ID_PAGES']/Page[@tag='zolv']", {"p1"}},
      {"Page/Control", {"ID_INNER"}},
      // A leading "//": the parent, this node and its descendants, in document order.
      {"//Control", {"ID_PAGES", "ID_INNER", "ID_OK"}},
      {"//Control[@tag='zolv']", {"ID_PAGES", "ID_INNER"}},
      // The parent is in the source set, so a step naming this node's kind finds siblings.
      {"//Dialog", {"ID_MAIN", "ID_SECOND"}},
      // A leading "/" is the parent.
      {"/Dialog", {"ID_MAIN", "ID_SECOND"}},
      {"Control//Control", {"ID_INNER"}},
      {"bad[[", {}},
      {"Control[", {}},
      {"@id", {}},
      {"count(Control)", {}},
      {"Missing", {}},
      {"Missing/Child", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xpath);
    EXPECT_EQ(Describe(dialog1.GetNodes(c.xpath)), c.expected);
    EXPECT_EQ(Describe(dialog1.GetNodes(std::string(c.xpath))), c.expected);
    EXPECT_EQ(Describe(dialog1.GetNode(c.xpath)), c.expected.empty() ? "(invalid)" : c.expected[0]);
  }
  EXPECT_EQ(Describe(dialog1.GetChild("Control")), "ID_PAGES");
  EXPECT_EQ(Describe(dialogs.GetChild("Dialogs")), "dialogs");
}

TEST_F(XmlQueryTest, TheSameQueryServesEveryNode) {
  // Compiled once, the expression must still run against each context it is given.
  const CXmlNodeList list = dialogs.GetNodes("Dialogs/Dialog");
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(Describe(list.GetNode(0).GetNode("Settings/Danger")), "1");
  EXPECT_EQ(Describe(list.GetNode(1).GetNode("Settings/Danger")), "2");
  EXPECT_EQ(Describe(list.GetNode(1).GetNodes("Control")), Names{"ID_CANCEL"});
}

TEST_F(XmlQueryTest, NothingAnswersEmpty) {
  const CXmlNode invalid;
  const CXmlFile empty;
  for (const char* xpath : {"Control", "Settings/Danger", "//Control", "bad[[", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(xpath ? xpath : "(null)");
    EXPECT_EQ(invalid.GetNodes(xpath).GetCount(), 0u);
    EXPECT_FALSE(invalid.GetNode(xpath).IsValid());
    EXPECT_EQ(empty.GetNodes(xpath).GetCount(), 0u);
    EXPECT_FALSE(empty.GetNode(xpath).IsValid());
  }
  EXPECT_EQ(CXmlNodeList().GetCount(), 0u);
  EXPECT_FALSE(CXmlNodeList().GetNode(0).IsValid());
  EXPECT_FALSE(dialog1.GetNodes("Control").GetNode(2).IsValid());
}

}  // namespace
