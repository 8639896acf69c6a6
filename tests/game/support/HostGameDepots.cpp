/*
 * Builds the depots from the content's files, settings depots first, and loads the field's
 * class-wide settings last.
 */
#include "HostGameDepots.h"

#include "GameDataCommands.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/gamefield/game_field.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

HostGameDepots::HostGameDepots() {
  zant::gamedata::CreateSettingsDepots();
  CreateFieldBallsDepot(kFieldBallsFile);
  CreateFieldTilesDepot(kFieldTilesFile);
  CreateFieldLocksDepot(kFieldLocksFile);
  CreateFieldFreezesDepot(kFieldFreezesFile);
  CreateChipsDepot();
  CreateBonusDepot();
  const zant::xml_file_ptr settings(new zant::CXmlFile("Settings/Scenes/Game/game_settings.xml", false));
  CGameField::LoadSettings(settings->GetNode("GameSettings").GetChild("Common"));
}

HostGameDepots::~HostGameDepots() {
  // The level depot is not made by the constructor; it is released here, ahead of the depots that
  // are.
  DestroyLevelDepot();
  DestroyBonusDepot();
  DestroyChipsDepot();
  DestroyFieldFreezesDepot();
  DestroyFieldLocksDepot();
  DestroyFieldTilesDepot();
  DestroyFieldBallsDepot();
  zant::gamedata::DestroySettingsDepots();
}
