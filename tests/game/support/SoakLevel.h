// The level both soak tests play: the shipped level with every obstacle, puzzle balls
// raised to 5 %. Needs the suite's ZANT_DATA_DIR.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "scenes/game/depots/level_text.h"
#include "support/BuildTreePath.h"

namespace zant::test {

inline std::string SoakLevelText() {
  std::ifstream in(InBuildTree(ZANT_DATA_DIR) + "/Settings/Scenes/Game/Levels/Adventure/adv_03.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::string reason;
  const xml_file_ptr document = ParseLevelText(text.str(), reason);
  EXPECT_TRUE(document) << reason;
  LevelData data;
  if (document) ReadLevelData(document->GetNode("Level"), data);
  data.puzzle_ball_probability = 5.0f;
  return WriteLevelText(data);
}

}  // namespace zant::test
