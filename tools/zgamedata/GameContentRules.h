// The rules our game content keeps beyond what the readers accept: values that load
// without a warning but would make the game misbehave. Each rule looks at the
// GameSettings element and, through open, at the level files it lists and the other
// game files, and adds one line per breach to problems.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "xml/CXmlNode.h"

namespace zant::gamedata {

// The root element of a content file (a level's Level element, bonuses.xml); invalid when the file
// is missing or broken.
using LevelOpener = std::function<CXmlNode(const std::string& path)>;

struct GameContentRule {
  const char* name;
  void (*check)(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems);
};

const std::vector<GameContentRule>& GameContentRules();
// The rules of the shop's epochs catalogue (epochs.xml), part of GameContentRules too.
const std::vector<GameContentRule>& EpochsContentRules();

// The chip kinds file the chip rules open.
extern const char* const kChipKindsFile;

// The level files the settings list: adventure, blitz and extras levels, and the
// tourney's adventure levels.
std::vector<std::string> ListedLevelFiles(const CXmlNode& settings);

}  // namespace zant::gamedata
