// Common dialog layouts whose tagged nodes nest: a tagged control or page inside a tagged
// one, so that one pruning query selects both an element and its descendant. The unit
// suite prunes them, the layout harness loads them and fuzz_game_layout starts from them.
// Plain text, no engine: the seed writer includes it too.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zant::test {

// `outer` tags the enclosing nodes and `inner` the nested ones (each "zolv" or "not_zolv").
inline std::string NestedTaggedDialogs(const std::string& outer, const std::string& inner) {
  const std::string o = "tag=\"" + outer + "\"";
  const std::string i = "tag=\"" + inner + "\"";
  const std::string label = R"(<Control type="LABEL" )";
  // A hint dialog whose page holds a tagged page control with tagged controls on its page.
  const auto hint_dialog = [&](const std::string& element, const std::string& id) {
    return "<" + element + " id=\"" + id + R"(" left="100" top="100" width="400" height="300">)" + label +
           R"(id="ID_COINS"/>)" + label + R"(id="ID_POINTS"/>)" + label + R"(id="outer_control" )" + o + ">" + label +
           R"(id="nested_control" )" + i + "/></Control>" +
           R"(<Control type="PAGECONTROL" id="ID_HINTS"><Page id="first">)" + label + R"(id="page_label"/>)" +
           R"(<Control type="PAGECONTROL" id="ID_HINTS" )" + o + R"(><Page id="inner">)" + label +
           R"(id="inner_outer_tag" )" + o + "/>" + label + R"(id="inner_inner_tag" )" + i + "/>" +
           R"(</Page></Control></Page><Page id="second"/></Control></)" + element + ">";
  };
  return R"(<?xml version="1.0"?><Dialogs>)"
         R"(<GameTopPanel id="game_top_panel" left="0" top="0" width="1024" height="80">)"
         R"(<Hint control_id="ID_OUTER" )" +
         o + R"(><Hint control_id="ID_NESTED" )" + i + "/></Hint></GameTopPanel>" +
         R"(<PauseDialog id="pause" left="312" top="200" width="400" height="300"/>)"
         R"(<HelpDialog id="help" left="112" top="84" width="800" height="600">)"
         R"(<Control type="PAGECONTROL" id="ID_PAGES"><Page id="always"/><Page id="outer_page" )" +
         o + R"(><Control type="PAGECONTROL" id="ID_PAGES"><Page id="kept"/><Page id="nested_page" )" + i +
         "/></Control></Page></Control>" + label + R"(id="help_outer" )" + o + ">" + label + R"(id="help_nested" )" +
         i + "/></Control></HelpDialog>" + hint_dialog("InfoHintDialog", "info_hint") +
         R"(<CityHintDialog id="city_hint"/>)" + hint_dialog("TrophyHintDialog", "trophy_hint") +
         R"(<GameModeHintDialog id="game_mode_hint"/>)"
         R"(<TutorialHintDialog id="tutorial_hint"/><TutorialVideoHintDialog id="tutorial_video_hint"/>)"
         "</Dialogs>";
}

// The seed family: both nestings of the two tags, and one tag nested in itself.
inline std::vector<std::pair<std::string, std::string>> NestedTaggedDialogsSeeds() {
  return {{"nested_zolv_in_not_zolv.xml", NestedTaggedDialogs("not_zolv", "zolv")},
          {"nested_not_zolv_in_zolv.xml", NestedTaggedDialogs("zolv", "not_zolv")},
          {"nested_zolv_in_zolv.xml", NestedTaggedDialogs("zolv", "zolv")}};
}

}  // namespace zant::test
