// The holders of the game's data depots: one accessor per depot (null while its holder
// is empty) and the wrappers that create and destroy the instances. Nothing else reaches
// a depot. The holders live until the process ends, so the level depot of the last level
// is destroyed after main returns.
#pragma once

namespace zant {
class CXmlNode;
}

class CGameCommonDepot;
class CGameAdventureDepot;
class CGameBlitzDepot;
class CGameTourneyDepot;
class CGameExtrasDepot;
class CLevelDepot;
class CChipsDepot;
class CBonusDepot;

CGameCommonDepot* GetCommonDepot();
CGameAdventureDepot* GetAdventureDepot();
CGameBlitzDepot* GetBlitzDepot();
CGameTourneyDepot* GetTourneyDepot();
CGameExtrasDepot* GetExtrasDepot();
CLevelDepot* GetLevelDepot();
CChipsDepot* GetChipsDepot();
CBonusDepot* GetBonusDepot();

// Each takes its element of game_settings.xml (the level depot: the Level element).
// The holder must be empty.
void CreateCommonDepot(const zant::CXmlNode& node);
void CreateAdventureDepot(const zant::CXmlNode& node);
void CreateBlitzDepot(const zant::CXmlNode& node);
void CreateTourneyDepot(const zant::CXmlNode& node);
void CreateExtrasDepot(const zant::CXmlNode& node);
void CreateLevelDepot(const zant::CXmlNode& node);
// From the Balls element of Settings/Scenes/Game/game_balls.xml.
void CreateChipsDepot();
// Reads Settings/Scenes/Game/bonuses.xml; the holder must be empty.
void CreateBonusDepot();

void DestroyCommonDepot();
void DestroyAdventureDepot();
void DestroyBlitzDepot();
void DestroyTourneyDepot();
void DestroyExtrasDepot();
void DestroyLevelDepot();
void DestroyChipsDepot();
void DestroyBonusDepot();

// For tests of the destroy order: called with the depot's class name whenever a holder
// that holds an instance destroys it. Inert (null) by default.
using DepotDestroyProbe = void (*)(const char* type_name);
void SetDepotDestroyProbe(DepotDestroyProbe probe);
