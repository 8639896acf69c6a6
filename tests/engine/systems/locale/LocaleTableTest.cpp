// The sorted table a language keeps its styles and strings in: built in one go from the
// entries in reading order, where the first entry of an alias wins, and edited one by one
// as tests and tools do with the map it replaced.
#include "systems/LocaleTable.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

std::vector<std::string> Aliases(const LocaleTable<int>& table) {
  std::vector<std::string> aliases;
  for (const auto& [alias, value] : table) aliases.push_back(alias);
  return aliases;
}

TEST(LocaleTableTest, BuiltInOneGoTheFirstEntryOfAnAliasWins) {
  LocaleTable<int> table;
  table.Assign({{"title", 1}, {"body", 2}, {"title", 3}, {"", 4}, {"Title", 5}, {"body", 6}, {"b", 7}});
  EXPECT_EQ((std::vector<std::string>{"", "Title", "b", "body", "title"}), Aliases(table));
  struct Case {
    const char* alias;
    int value;  // 0: absent
  };
  const Case cases[] = {{"title", 1}, {"body", 2},  {"", 4},      {"Title", 5}, {"b", 7},
                        {"bod", 0},   {"bodyy", 0}, {"TITLE", 0}, {"z", 0},     {"\x01", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    const auto found = table.find(c.alias);
    if (c.value == 0) {
      EXPECT_TRUE(found == table.end());
      EXPECT_THROW(table.at(c.alias), std::out_of_range);
    } else {
      ASSERT_TRUE(found != table.end());
      EXPECT_EQ(c.value, found->second);
      EXPECT_EQ(c.value, table.at(c.alias));
    }
  }
  // A second build replaces the first.
  table.Assign({{"z", 9}});
  EXPECT_EQ((std::vector<std::string>{"z"}), Aliases(table));
}

TEST(LocaleTableTest, EditsKeepTheOrderAndTheEntriesInPlace) {
  LocaleTable<int> table;
  EXPECT_TRUE(table.empty());
  table["m"] = 1;
  table["a"] = 2;
  table["z"] = 3;
  EXPECT_TRUE(table.emplace("k", 4).second);
  const auto again = table.emplace("a", 5);
  EXPECT_FALSE(again.second);
  EXPECT_EQ(2, again.first->second);  // an existing entry is kept
  table["m"] += 10;
  EXPECT_EQ((std::vector<std::string>{"a", "k", "m", "z"}), Aliases(table));
  EXPECT_EQ(11, table.at("m"));
  EXPECT_EQ(4u, table.size());
  table.clear();
  EXPECT_TRUE(table.find("a") == table.end());
}

}  // namespace
}  // namespace zant::test
