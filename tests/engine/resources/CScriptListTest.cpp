/*
 * Pins down how CScriptList hands out script indices: real names get numbers from 1, slot 0 is
 * reserved and means "no script", and freed slots are used again. EraseScriptEntries relies on
 * those indices to drop the entries of one script from a map.
 */
#include "resources/caches/impl/CScriptList.h"

#include <map>

#include <gtest/gtest.h>

namespace zant::resources_impl {
namespace {

TEST(CScriptListTest, NullOrEmptyNamesRegisterNothing) {
  CScriptList list;
  EXPECT_EQ(0u, list.Add(nullptr));
  EXPECT_EQ(0u, list.Add(""));
  EXPECT_EQ(0u, list.IndexOf(nullptr));
  EXPECT_EQ(0u, list.IndexOf(""));
  EXPECT_EQ(1u, list.Size());
  EXPECT_FALSE(list.Free(0));
}

TEST(CScriptListTest, FreedSlotIsReusedByTheNextAdd) {
  CScriptList list;
  EXPECT_EQ(1u, list.Add("a.xml"));
  EXPECT_EQ(2u, list.Add("b.xml"));
  EXPECT_TRUE(list.Free(1));
  // Freeing twice fails, so a caller can tell a loaded script from one already unloaded.
  EXPECT_FALSE(list.Free(1));
  EXPECT_EQ(1u, list.Add("c.xml"));
  EXPECT_EQ("c.xml", list.GetName(1));
}

TEST(CScriptListTest, NamesAreKeptNormalisedAndFoundWhateverTheirSpelling) {
  CScriptList list;
  const unsigned index = list.Add("Settings\\Gfx.XML");
  EXPECT_EQ("settings/gfx.xml", list.GetName(index));
  // Lookup normalises its argument as Add does: case is folded and backslashes become slashes.
  EXPECT_EQ(index, list.IndexOf("SETTINGS\\Gfx.XML"));
  EXPECT_EQ(index, list.IndexOf("settings/gfx.xml"));
  EXPECT_EQ(0u, list.IndexOf("settings/other.xml"));
}

TEST(CScriptListTest, TheSameNameTwiceGetsTwoIndices) {
  CScriptList list;
  EXPECT_EQ(1u, list.Add("a.xml"));
  EXPECT_EQ(2u, list.Add("a.xml"));
  EXPECT_EQ(1u, list.IndexOf("a.xml"));  // the first wins a lookup
}

TEST(CScriptListTest, OutOfRangeNameIsEmptyAndClearKeepsOnlyTheReservedSlot) {
  CScriptList list;
  list.Add("a.xml");
  // An index past the end is answered, not treated as an error.
  EXPECT_EQ("", list.GetName(7));
  EXPECT_FALSE(list.Free(7));
  list.Clear();
  EXPECT_EQ(1u, list.Size());
  EXPECT_EQ(1u, list.Add("b.xml"));
}

TEST(CScriptListTest, EraseScriptEntriesRemovesOnlyThatScriptsEntries) {
  struct Entry {
    unsigned script;
  };
  // Entry "d" carries the reserved index 0 and must outlive the erasing of script 1.
  std::map<std::string, Entry> entries{{"a", {1}}, {"b", {2}}, {"c", {1}}, {"d", {0}}};
  EraseScriptEntries(entries, 1);
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ(1u, entries.count("b"));
  EXPECT_EQ(1u, entries.count("d"));
}

}  // namespace
}  // namespace zant::resources_impl
