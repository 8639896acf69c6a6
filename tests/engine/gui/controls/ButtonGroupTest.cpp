// The button group: item positions and re-layout, the item limit, keys, selection rules
// on removal, Clear, captions shared or localised, kind fallbacks, moving, a RADIO click,
// and the dialog's destruction.
#include <cmath>

#include "ButtonFixture.h"
#include "gui/controls/CGuiButton.h"
#include "gui/controls/CGuiButtonGroup.h"
#include "gui/controls/CGuiGlyph.h"
#include "objects/CLabel.h"

namespace zant::test {
namespace {

class ButtonGroupTest : public ButtonTest {
protected:
  // The base constructor has already run, so the sprites blue and red that these kinds name are
  // registered by now.
  ButtonGroupTest() {
    LoadKinds(R"(<Glyphs><Glyph kind="radio" width="40" height="40" mode="RADIO"><Sprite normal="blue" pressed="red"/>)"
              R"(</Glyph><Glyph kind="lock" width="40" height="40" mode="LOCK"><Sprite normal="blue"/></Glyph>)"
              R"(</Glyphs><Buttons><Button kind="radio" width="80" height="40" mode="RADIO">)"
              R"(<Glyph><Sprite normal="blue"/></Glyph><Caption string="ok"/></Button></Buttons>)");
  }
  // Splices `attributes` into the opening tag and `items` between the tags. The origin 10, 20 is
  // the base of the expected positions below, and the id G turns up in the warnings and as the
  // ":G" ending of events.
  std::shared_ptr<CGuiButtonGroup> Group(const std::string& attributes, const std::string& items = "") {
    return Make<CGuiButtonGroup>(R"(<Control type="BUTTONGROUP" id="G" left="10" top="20" )" + attributes + ">" +
                                 items + "</Control>");
  }
  // Asks the buttons for their positions rather than the group, so a layout that was computed but
  // not applied would show.
  static std::vector<core::vec2> Places(const CGuiButtonGroup& group) {
    std::vector<core::vec2> places;
    for (unsigned i = 0; i < group.GetItemCount(); ++i)
      places.emplace_back(group.GetItemButton(i)->GetX(), group.GetItemButton(i)->GetY());
    return places;
  }
  // Lists keys in item order. A key stays with its item, while the item's index shifts when an
  // earlier one is removed.
  static std::vector<unsigned> Keys(const CGuiButtonGroup& group) {
    std::vector<unsigned> keys;
    for (unsigned i = 0; i < group.GetItemCount(); ++i) keys.push_back(group.GetItemKey(i));
    return keys;
  }
};

TEST_F(ButtonGroupTest, AutomaticPositionsFollowThePreviousButton) {
  auto group = Group(R"(glyph_kind="radio" step="100 0")", R"(<Item/><Item/><Item/>)");
  ASSERT_TRUE(group);
  EXPECT_EQ((std::vector<core::vec2>{{10, 20}, {110, 20}, {210, 20}}), Places(*group));
  // The group plus its three buttons: the items are children of the dialog, beside the group, so
  // removing one must also take it out of the dialog.
  EXPECT_EQ(4u, dialog->GetChildCount());
  // Removing the first item lays out the rest again from the group's origin, so the former second
  // button moves from 110 to 10.
  group->RemoveItemAt(0);
  EXPECT_EQ((std::vector<core::vec2>{{10, 20}, {110, 20}}), Places(*group));
  EXPECT_EQ(3u, dialog->GetChildCount());

  // The second item fixes only x; its y still follows the previous button, 20 + 30 = 50. The third
  // steps on from the fixed place: 500 + 100 = 600 and 50 + 30 = 80.
  auto mixed = Group(R"(glyph_kind="radio" step="100 30")", R"(<Item/><Item left="500"/><Item/>)");
  EXPECT_EQ((std::vector<core::vec2>{{10, 20}, {500, 50}, {600, 80}}), Places(*mixed));
  // Moving keeps fixed items where they were relative to the group, also after a re-layout.
  mixed->SetPosition(20, 20);
  EXPECT_EQ((std::vector<core::vec2>{{20, 20}, {510, 50}, {610, 80}}), Places(*mixed));
  // Now first, the fixed-x item takes the group's y; the next follows it.
  mixed->RemoveItemAt(0);
  // The fixed x stays 510, its place after the move, not the 500 of the layout; the next is 510 +
  // 100 and 20 + 30.
  EXPECT_EQ((std::vector<core::vec2>{{510, 20}, {610, 50}}), Places(*mixed));
}

TEST_F(ButtonGroupTest, ItemLimit) {
  struct Case {
    const char* max_items;
    unsigned created;
    const char* warning;
  };
  // A limit of -1 or none at all lets every item in, while a value that is not a number counts as
  // 0 and shuts all of them out. The items over the limit share one warning: 3 items against a
  // limit of 2 leaves 1 ignored.
  const Case cases[] = {
      {R"(max_items="2")", 2, "ButtonGroup 'G': number of items (3) is greater than max_items (2). 1 items ignored"},
      {R"(max_items="-1")", 3, nullptr},
      {"", 3, nullptr},
      {R"(max_items="many")", 0, "ButtonGroup 'G': number of items (3) is greater than max_items (0). 3 items ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_items);
    // Drops what the previous case logged, since the warnings are compared as a whole list.
    log->Clear();
    auto group = Group(std::string(R"(glyph_kind="radio" )") + c.max_items, "<Item/><Item/><Item/>");
    EXPECT_EQ(c.created, group->GetItemCount());
    const std::vector<std::string> warnings = Warnings();
    EXPECT_EQ(c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{}, warnings);
    // This group is full, so adding another item later is refused with kNone instead of a new key.
    if (c.created == 2) {
      EXPECT_EQ(CGuiButtonGroup::kNone, group->AddItem("x"));
    }
  }
}

// New keys keep counting up whatever is removed: after 0, 1, 2 and the removal of 1 the next is 3,
// and even Clear does not start again, so "e" gets 4.
TEST_F(ButtonGroupTest, KeysAreNeverReusedWhileTheirItemLives) {
  auto group = Group(R"(glyph_kind="radio")");
  for (const char* caption : {"a", "b", "c"}) group->AddItem(caption);
  EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), Keys(*group));
  EXPECT_TRUE(group->RemoveItem(1));
  EXPECT_EQ(3u, group->AddItem("d"));
  // The keys are now 0, 2 and 3; an unknown one returns false and logs a warning.
  EXPECT_FALSE(group->RemoveItem(7));
  EXPECT_EQ((std::vector<std::string>{"ButtonGroup 'G': remove item - key(7) does not exist."}), Warnings());
  group->Clear();
  EXPECT_EQ(4u, group->AddItem("e"));
}

TEST_F(ButtonGroupTest, SelectionOnRemoval) {
  struct Case {
    bool always;
    unsigned select;
    unsigned remove;
    unsigned selected_key;
    std::vector<std::string> heard;
  };
  // With select_always, the item that moves into the removed index is selected: removing index 1
  // of a, b, c selects c, key 2. When the last item goes, no item takes its index and the
  // selection returns to the first, key 0. Without select_always the selection is simply lost, and
  // no selection event is sent.
  const Case cases[] = {
      {true, 2, 2, 0, {"selection_changed0,a:G"}},
      {true, 1, 1, 2, {"selection_changed2,c:G"}},
      {false, 1, 1, CGuiButtonGroup::kNone, {}},
      // An earlier item removed: the same key is told again.
      {false, 2, 0, 2, {"selection_changed2,c:G"}},
      {false, 0, 2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.always) + " " + std::to_string(c.select) + " " + std::to_string(c.remove));
    auto group = Group(std::string(R"(glyph_kind="radio" select_always=")") + (c.always ? "1" : "0") + R"(")");
    for (const char* caption : {"a", "b", "c"}) group->AddItem(caption);
    group->Select(c.select);
    // Discards the events from adding and selecting, so only those of the removal are compared.
    receiver.Take();
    group->RemoveItemAt(c.remove);
    EXPECT_EQ(c.selected_key, group->GetSelectedKey());
    std::vector<std::string> heard;
    // Keeps only lines that begin with "selection", because the buttons may report events of their
    // own to the same receiver.
    for (const std::string& line : receiver.Take())
      if (line.rfind("selection", 0) == 0) heard.push_back(line);
    EXPECT_EQ(c.heard, heard);
  }
}

TEST_F(ButtonGroupTest, SelectClearAndCaptions) {
  auto group = Group(R"(glyph_kind="radio")");
  for (const char* caption : {"a", "twin", "twin"}) group->AddItem(caption);
  // Two items share this caption; the first of them, key 1, is chosen.
  EXPECT_TRUE(group->SelectItem("twin"));
  EXPECT_EQ(1u, group->GetSelectedKey());
  EXPECT_EQ("twin", group->GetSelectedCaption());
  EXPECT_FALSE(group->SelectItem("none"));
  EXPECT_TRUE(group->HasItem("a"));
  EXPECT_FALSE(group->Select(3));
  receiver.Take();
  // Selecting the current item again succeeds but sends nothing.
  EXPECT_TRUE(group->Select(1));
  EXPECT_TRUE(receiver.Take().empty());
  group->Clear();
  // With nothing selected any more the event carries -1 and an empty caption. A second Clear has
  // no selection to lose and stays silent.
  EXPECT_EQ(std::vector<std::string>{"selection_changed-1,:G"}, receiver.Take());
  EXPECT_EQ(1u, dialog->GetChildCount());
  group->Clear();
  EXPECT_TRUE(receiver.Take().empty());
}

TEST_F(ButtonGroupTest, KindFallbacksAndCaptionFormats) {
  // An item that names no kind takes the group's button kind, an item's own glyph_kind overrides
  // that, and when an item names both the button kind wins.
  auto group = Group(R"(button_kind="radio")", R"(<Item caption=""/><Item glyph_kind="radio"/>)"
                                               R"(<Item button_kind="radio" glyph_kind="radio"/>)");
  EXPECT_TRUE(std::dynamic_pointer_cast<CGuiButton>(group->GetItemButton(0)));
  EXPECT_TRUE(std::dynamic_pointer_cast<CGuiGlyph>(group->GetItemButton(1)));
  EXPECT_TRUE(std::dynamic_pointer_cast<CGuiButton>(group->GetItemButton(2)));
  group->AddItem("plain");
  auto button = std::dynamic_pointer_cast<CGuiButton>(group->GetItemButton(3));
  EXPECT_EQ("plain", button->GetCaption()->GetFormattedText());

  // A localised format with bytes above 0x7F goes through the locale, whole.
  locale.strings["level"] = {"Stufe %s \xE2\x9C\x93", {2.0f, 3.0f}};
  log->Clear();
  auto localised = Group(R"(button_kind="radio" caption="level")");
  localised->AddItem("3");
  auto level = std::dynamic_pointer_cast<CGuiButton>(localised->GetItemButton(0));
  EXPECT_EQ("Stufe 3 \xE2\x9C\x93", level->GetCaption()->GetFormattedText());
  // The caption's offset comes from the locale entry along with its text.
  EXPECT_EQ(core::vec2(2.0f, 3.0f), level->GetCaption()->GetTextOffset());
  EXPECT_TRUE(Warnings().empty());

  auto none = Group(R"(button_kind="missing")");
  EXPECT_EQ(0u, none->GetItemCount());
}

TEST_F(ButtonGroupTest, ARadioClickSelectsAndNotifiesOnce) {
  auto group = Group(R"(glyph_kind="radio" step="50 0")", "<Item/><Item/>");
  receiver.Take();
  // With a step of 50 the second glyph covers x 60 to 100 and y 20 to 60, so this point hits it
  // and misses the first, which ends at 50.
  Frame(75, 30);
  Press(0);
  Frame(75, 30);
  Release(0);
  Frame(75, 30);
  EXPECT_EQ(1u, group->GetSelectedKey());
  std::vector<std::string> heard = receiver.Take();
  // Counts the exact line, since the click itself reports other events; a second notification for
  // the same click would make it 2.
  EXPECT_EQ(1, std::count(heard.begin(), heard.end(), "selection_changed1,:G"));
  EXPECT_TRUE(group->GetItemButton(1)->IsLocked());
  // Selecting from code has to release the lock on the button that was selected before.
  group->Select(0);
  EXPECT_FALSE(group->GetItemButton(1)->IsLocked());
}

// Lock and selection are separate here: the first click selects and locks, the second unlocks but
// leaves key 0 selected, the third locks again. The last two clicks send no selection event.
TEST_F(ButtonGroupTest, ALockItemClickedAgainUnlocksWhileStillSelected) {
  auto group = Group(R"(glyph_kind="lock" step="50 0")", "<Item/><Item/>");
  const auto click = [this] {
    Frame(25, 30);
    Press(0);
    Frame(25, 30);
    Release(0);
    Frame(25, 30);
  };
  receiver.Take();
  click();
  EXPECT_EQ(0u, group->GetSelectedKey());
  EXPECT_TRUE(group->GetItemButton(0)->IsLocked());
  receiver.Take();
  click();
  EXPECT_FALSE(group->GetItemButton(0)->IsLocked());
  EXPECT_EQ(0u, group->GetSelectedKey());
  click();
  EXPECT_TRUE(group->GetItemButton(0)->IsLocked());
  for (const std::string& line : receiver.Take()) EXPECT_NE(0u, line.rfind("selection", 0)) << line;
}

// The weak pointer does not keep the button alive. The group is still held when the dialog goes
// and is let go at the closing brace, so expiry afterwards shows that no ownership cycle between
// group, dialog and buttons remains.
TEST_F(ButtonGroupTest, DestroyingTheDialogReleasesTheButtons) {
  std::weak_ptr<AGuiBaseButton> button;
  {
    auto group = Group(R"(glyph_kind="radio")", "<Item/><Item/>");
    button = group->GetItemButton(1);
    dialog.reset();
  }
  EXPECT_TRUE(button.expired());
}

}  // namespace
}  // namespace zant::test
