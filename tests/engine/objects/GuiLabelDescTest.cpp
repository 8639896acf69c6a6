/*
 * Checks that ParseLabelDesc overwrites only the fields whose attributes are present in the node,
 * leaving the others as the caller filled them.
 */
#include "objects/GuiLabelDesc.h"

#include <string>

#include <gtest/gtest.h>

#include "xml/CXmlFile.h"

namespace zant {
namespace {

TEST(ParseLabelDescTest, PresentAttributesReplaceAbsentOnesLeave) {
  struct Case {
    const char* attributes;
    float angle;
    const char* string;
    const char* style;
  };
  // Each starts from (12, "old", "plain").
  const Case cases[] = {
      {"", 12.0f, "old", "plain"},
      {R"(string="title")", 12.0f, "title", "plain"},
      {R"(style="big" angle="-30.5")", -30.5f, "old", "big"},
      {R"(string="" style="")", 12.0f, "", ""},  // present though empty
      {R"(angle="90" other="x")", 90.0f, "old", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    CXmlFile file(std::string("<Caption ") + c.attributes + "/>", true);
    const CXmlNode node = file.GetNode("Caption");
    // Filled with values that differ from an empty desc, so that a field left alone can be told
    // from one reset to a default.
    GuiLabelDesc desc{12.0f, "old", "plain"};
    ParseLabelDesc(desc, node);
    EXPECT_FLOAT_EQ(c.angle, desc.angle);
    EXPECT_EQ(c.string, desc.string);
    EXPECT_EQ(c.style, desc.style);
  }
}

TEST(ParseLabelDescTest, LongTextsAndAMalformedAngle) {
  const std::string long_alias(10000, 'a');
  CXmlFile file("<Caption string=\"" + long_alias + "\" angle=\"ninety\"/>", true);
  const CXmlNode node = file.GetNode("Caption");
  GuiLabelDesc desc;
  // The same 5 is the fallback given to the reader below, so the check ties ParseLabelDesc to the
  // reader's answer for "ninety" without fixing that answer here.
  desc.angle = 5.0f;
  ParseLabelDesc(desc, node);
  EXPECT_EQ(long_alias, desc.string);
  // The typed reader's answer for a present but unreadable float.
  EXPECT_FLOAT_EQ(node.GetAttributeFloat("angle", 5.0f), desc.angle);
}

}  // namespace
}  // namespace zant
