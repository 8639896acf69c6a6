/*
 * Wraps the shared float and millisecond reads so that they carry the bonuses file and the
 * element's name.
 */
#include "scenes/game/depots/game_data_bonuses_impl/bonus_settings.h"

#include <string>

#include "scenes/game/depots/depot_xml.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "xml/CXmlNode.h"

float ReadBonusFloat(const zant::CXmlNode& node, const char* name, float def) {
  return ReadFiniteFloat(node, name, def, node.GetName().c_str(), kBonusesFile);
}

// The default is in seconds too, and is converted like a read value: 0.25 becomes 250.
int ReadBonusMs(const zant::CXmlNode& node, const char* name, float def) {
  const std::string where = std::string(kBonusesFile) + ": " + node.GetName() + " " + name;
  return SecondsToMs(ReadBonusFloat(node, name, def), where.c_str());
}
