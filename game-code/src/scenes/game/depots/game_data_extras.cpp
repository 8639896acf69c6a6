/*
 * Adds a list of background indices to the shared mode data and draws from it at random; the base
 * constructor reads levels and scores first, then this class's own Load reads only the
 * backgrounds.
 */
#include "scenes/game/depots/game_data_extras.h"

#include "core/random.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

CGameExtrasDepot::CGameExtrasDepot(const zant::CXmlNode& node) : CGameModeDepot(node) { Load(node); }

void CGameExtrasDepot::Load(const zant::CXmlNode& node) {
  const zant::CXmlNodeList list = node.GetChild("Backgrounds").GetNodes("Background");
  for (unsigned i = 0; i < list.GetCount(); ++i) backgrounds.push_back(list.GetNode(i).GetAttributeInt("index", -1));
}

int CGameExtrasDepot::GetRandomBackground() const {
  // Random(0, -1) would answer any integer at all.
  if (backgrounds.empty()) return -1;
  return backgrounds[static_cast<size_t>(zant::core::Random(0, static_cast<int>(backgrounds.size()) - 1))];
}
