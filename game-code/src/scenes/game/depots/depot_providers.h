// The holders of the game's data depots: one accessor per depot (null while its holder
// is empty) and the wrappers that create and destroy the instances. Nothing else reaches
// a depot. The holders live until the process ends, so the level depot of the last level
// is destroyed after main returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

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
class CFieldObjectsDepot;
class CBonusDepot;
class CConfigDepot;

CGameCommonDepot* GetCommonDepot();
CGameAdventureDepot* GetAdventureDepot();
CGameBlitzDepot* GetBlitzDepot();
CGameTourneyDepot* GetTourneyDepot();
CGameExtrasDepot* GetExtrasDepot();
CLevelDepot* GetLevelDepot();
CChipsDepot* GetChipsDepot();
CFieldObjectsDepot* GetFieldLocksDepot();
CFieldObjectsDepot* GetFieldFreezesDepot();
CFieldObjectsDepot* GetFieldTilesDepot();
CBonusDepot* GetBonusDepot();
CFieldObjectsDepot* GetFieldBallsDepot();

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

// The looks of chips, tiles, locks and freezes, each from the first element named after
// its root ("Balls", "Tiles", "Locks", "Freezes") of the file at path. A missing file is
// logged by the XML document and gives an empty depot. The holder must be empty.
void CreateFieldBallsDepot(const char* path);
void CreateFieldTilesDepot(const char* path);
void CreateFieldLocksDepot(const char* path);
void CreateFieldFreezesDepot(const char* path);
// Where the game keeps them.
extern const char* const kFieldBallsFile;
extern const char* const kFieldTilesFile;
extern const char* const kFieldLocksFile;
extern const char* const kFieldFreezesFile;

void DestroyCommonDepot();
void DestroyAdventureDepot();
void DestroyBlitzDepot();
void DestroyTourneyDepot();
void DestroyExtrasDepot();
void DestroyLevelDepot();
void DestroyChipsDepot();
void DestroyFieldLocksDepot();
void DestroyFieldFreezesDepot();
void DestroyFieldTilesDepot();
void DestroyBonusDepot();
void DestroyFieldBallsDepot();

// For tests of the destroy order: called with the depot's class name whenever a holder
// that holds an instance destroys it. Inert (null) by default.
using DepotDestroyProbe = void (*)(const char* type_name);
void SetDepotDestroyProbe(DepotDestroyProbe probe);

// The player's options (config.xml); created with its constructor values, deleted last
// at exit.
CConfigDepot* GetConfigDepot();
void CreateConfigDepot();
void DestroyConfigDepot();

// The current player's record. CreateUser also publishes it as the rules' player record
// (SetPlayerRecord); DestroyUser withdraws it before deleting it. The holder must be empty
// for CreateUser.
class CUser;
CUser* GetUser();
void CreateUser();
void DestroyUser();

// The shop's epochs catalogue, from the Epochs element of the file at path; a missing or
// broken file is a warning and gives empty lists. The holder must be empty.
class CEpochsDepot;
CEpochsDepot* GetEpochsDepot();
void CreateEpochsDepot(const char* path);
void DestroyEpochsDepot();
// Where the game keeps it.
extern const char* const kEpochsFile;

// The players' store (profiles.dat and the players' files). CreateUserProfiles passes its
// six arguments to the store's constructor, which loads the list; the holder must be
// empty. The store writes nothing when destroyed: the game saves before.
class CUserProfiles;
CUserProfiles* GetUserProfiles();
void CreateUserProfiles(uint32_t archive_type, const std::string& save_folder, const std::string& profiles_file,
                        bool encrypt, const std::function<void(uint8_t*, std::size_t)>& encrypt_func,
                        const std::function<void(uint8_t*, std::size_t)>& decrypt_func);
void DestroyUserProfiles();

// The hiscores of every player. CreateHiscores loads them (empty scramble functions mean
// the scrambler with the configured key) and plugs them in as the player record's
// hiscores; DestroyHiscores unplugs them and saves them when modified. The holder must be
// empty for CreateHiscores.
class CHiscores;
CHiscores* GetHiscores();
void CreateHiscores(bool encrypt, const std::function<void(uint8_t*, std::size_t)>& scramble,
                    const std::function<void(uint8_t*, std::size_t)>& unscramble);
void DestroyHiscores();
// The user events, from the event file at path (null: Settings/user_events.xml). The
// holder plugs the depot into the player's record's and the field's accessors and unplugs
// it before it goes. The holder must be empty for CreateUserEventDepot.
class CUserEventDepot;
CUserEventDepot* GetUserEventDepot();
void CreateUserEventDepot(const char* path = nullptr);
void DestroyUserEventDepot();
