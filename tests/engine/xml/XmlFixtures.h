// Layout-like documents shared by the XML tests and the mutation harness.
#pragma once

#include <string>
#include <vector>

#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant::test {

// Two dialogs that both hold Settings/Danger, and tagged controls nested in a tagged
// control.
inline constexpr const char* kDialogsXml = R"(<?xml version="1.0"?>
<Dialogs name="dialogs">
    <Dialog id="ID_MAIN">
        <Settings>
            <Danger level="1"/>
        </Settings>
        <Control id="ID_PAGES" tag="zolv">
            <Page name="p0" tag="other"/>
            <Page name="p1" tag="zolv">
                <Control id="ID_INNER" tag="zolv"/>
            </Page>
        </Control>
        <Control id="ID_OK" tag="not_zolv" text="OK"/>
    </Dialog>
    <Dialog id="ID_SECOND">
        <Settings>
            <Danger level="2"/>
        </Settings>
        <Control id="ID_CANCEL"/>
    </Dialog>
</Dialogs>
)";

// Resource scripts at two depths.
inline constexpr const char* kResourcesXml = R"(<Resources name="resources">
    <ResourceScript name="first">
        <Font name="f1"/>
        <Include name="i1"/>
        <Font name="f2"/>
    </ResourceScript>
    <Group>
        <ResourceScript name="second">
            <Font name="f3"/>
        </ResourceScript>
    </Group>
</Resources>
)";

// What identifies an element of the fixtures: its id, name or level attribute.
inline std::string Describe(const CXmlNode& node) {
  if (!node.IsValid()) return "(invalid)";
  std::string value;
  for (const char* key : {"id", "name", "level"})
    if (node.QueryAttribute(key, value)) return value;
  return "?";
}

inline std::vector<std::string> Describe(const CXmlNodeList& list) {
  std::vector<std::string> names;
  for (unsigned i = 0; i < list.GetCount(); ++i) names.push_back(Describe(list.GetNode(i)));
  return names;
}

}  // namespace zant::test
