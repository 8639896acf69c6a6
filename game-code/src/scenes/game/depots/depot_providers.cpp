/*
 * Creates, hands out and destroys the single instances of the game's depots through static
 * holders. The holders extend a provider template with a probe call, and two of them also withdraw
 * their instance from its users before it is deleted. Some depots are built from a node the caller
 * supplies, others from a file opened here. Holders that are still full empty themselves at
 * process exit, in the reverse of the order they are defined in, so moving a definition changes
 * the teardown.
 */
#include "scenes/game/depots/depot_providers.h"

#include <string>
#include <utility>

#include "scenes/game/depots/config_depot.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "scenes/game/depots/game_data_blitz.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_extras.h"
#include "scenes/game/depots/game_data_field_objects.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/game_data_tourney.h"
#include "scenes/shop/epochs_depot.h"
#include "user/hiscores.h"
#include "user/user.h"
#include "user/user_event_depot.h"
#include "user/user_profiles.h"
#include "utils/depot_provider.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace {

// A plain pointer without a destructor, so holders that empty themselves during static destruction
// can still read it.
DepotDestroyProbe g_depot_destroy_probe = nullptr;

// A holder that tells the probe which depot it destroys.
template <class T>
class named_depot_provider : public zant::depot_provider<T> {
public:
  explicit constexpr named_depot_provider(const char* type_name) : _type_name(type_name) {}
  // A virtual call made from the base's destructor no longer reaches the override below, so the
  // holder has to empty itself here for the probe to hear of it.
  ~named_depot_provider() override { Destroy(); }

  // The probe is called while the instance still exists, before the base deletes it. An empty
  // holder reports nothing, so a repeated Destroy is silent.
  void Destroy() override {
    if (this->instance && g_depot_destroy_probe) g_depot_destroy_probe(_type_name);
    zant::depot_provider<T>::Destroy();
  }

private:
  // Only the pointer is kept: pass a string literal or other text that outlives the holder.
  const char* _type_name;
};

// In the order the game's destroy step empties them.
named_depot_provider<CChipsDepot> g_chips_depot_holder("CChipsDepot");
// Locks, freezes, tiles and balls share one depot class, so the probe receives the same name for
// all four and cannot tell them apart by it.
named_depot_provider<CFieldObjectsDepot> g_field_locks_depot_holder("CFieldObjectsDepot");
named_depot_provider<CFieldObjectsDepot> g_field_freezes_depot_holder("CFieldObjectsDepot");
named_depot_provider<CFieldObjectsDepot> g_field_tiles_depot_holder("CFieldObjectsDepot");
named_depot_provider<CBonusDepot> g_bonus_depot_holder("CBonusDepot");
named_depot_provider<CFieldObjectsDepot> g_field_balls_depot_holder("CFieldObjectsDepot");
named_depot_provider<CGameCommonDepot> g_common_depot_holder("CGameCommonDepot");
named_depot_provider<CGameAdventureDepot> g_adventure_depot_holder("CGameAdventureDepot");
named_depot_provider<CGameBlitzDepot> g_blitz_depot_holder("CGameBlitzDepot");
named_depot_provider<CGameTourneyDepot> g_tourney_depot_holder("CGameTourneyDepot");
named_depot_provider<CGameExtrasDepot> g_extras_depot_holder("CGameExtrasDepot");
named_depot_provider<CLevelDepot> g_level_depot_holder("CLevelDepot");
named_depot_provider<CConfigDepot> g_config_depot_holder("CConfigDepot");

// The player's record is also the rules' record: it leaves the seam before it dies.
class user_depot_provider : public named_depot_provider<CUser> {
public:
  user_depot_provider() : named_depot_provider<CUser>("CUser") {}
  // Left to the parent's destructor, only the parent's Destroy would run and the player record
  // would keep pointing at a deleted user. The parent's own call afterwards finds the holder
  // empty.
  ~user_depot_provider() override { Destroy(); }

  // The record is cleared only if it is still this instance, so one that was set from elsewhere
  // stays in place. Clearing comes before the deletion so that the rules never hold a dangling
  // pointer.
  void Destroy() override {
    if (this->instance && GetPlayerRecord() == this->instance) SetPlayerRecord(nullptr);
    named_depot_provider<CUser>::Destroy();
  }
};

user_depot_provider g_user_holder;

// The user events answer the field and the player's record while they exist.
class user_event_depot_provider : public named_depot_provider<CUserEventDepot> {
public:
  user_event_depot_provider() : named_depot_provider<CUserEventDepot>("CUserEventDepot") {}
  // Needed for the same reason as in the user's holder: the parent's destructor would delete the
  // depot without unplugging it.
  ~user_event_depot_provider() override { Destroy(); }

  // Unplug works on the living instance, so it must come before the parent's Destroy.
  void Destroy() override {
    if (this->instance) this->instance->Unplug();
    named_depot_provider<CUserEventDepot>::Destroy();
  }
};

// Defined after the user's holder and so destroyed before it: at exit the events unplug while that
// holder has not yet been torn down.
user_event_depot_provider g_user_event_depot_holder;

// Shared by the four field object depots: root_name picks the element the depot is built from, and
// item_name goes on to its constructor. A null path becomes an empty string before it reaches the
// document.
void CreateFieldObjectsDepot(named_depot_provider<CFieldObjectsDepot>& holder, const char* path, const char* root_name,
                             const char* item_name) {
  const zant::xml_file_ptr file(new zant::CXmlFile(path ? path : "", false));
  holder.Create(file->GetNode(root_name), item_name);
}

}  // namespace

const char* const kFieldBallsFile = "Settings/Scenes/Game/field_balls.xml";
const char* const kFieldTilesFile = "Settings/Scenes/Game/field_tiles.xml";
const char* const kFieldLocksFile = "Settings/Scenes/Game/field_locks.xml";
const char* const kFieldFreezesFile = "Settings/Scenes/Game/field_freezes.xml";

// The accessors lend the holder's own pointer. Ownership stays with the holder, so a result must
// not be kept past the matching Destroy call.
CGameCommonDepot* GetCommonDepot() { return g_common_depot_holder.instance; }
CGameAdventureDepot* GetAdventureDepot() { return g_adventure_depot_holder.instance; }
CGameBlitzDepot* GetBlitzDepot() { return g_blitz_depot_holder.instance; }
CGameTourneyDepot* GetTourneyDepot() { return g_tourney_depot_holder.instance; }
CGameExtrasDepot* GetExtrasDepot() { return g_extras_depot_holder.instance; }
CLevelDepot* GetLevelDepot() { return g_level_depot_holder.instance; }
CChipsDepot* GetChipsDepot() { return g_chips_depot_holder.instance; }
CBonusDepot* GetBonusDepot() { return g_bonus_depot_holder.instance; }
CFieldObjectsDepot* GetFieldLocksDepot() { return g_field_locks_depot_holder.instance; }
CFieldObjectsDepot* GetFieldFreezesDepot() { return g_field_freezes_depot_holder.instance; }
CFieldObjectsDepot* GetFieldTilesDepot() { return g_field_tiles_depot_holder.instance; }
CFieldObjectsDepot* GetFieldBallsDepot() { return g_field_balls_depot_holder.instance; }

void CreateCommonDepot(const zant::CXmlNode& node) { g_common_depot_holder.Create(node); }
void CreateAdventureDepot(const zant::CXmlNode& node) { g_adventure_depot_holder.Create(node); }
void CreateBlitzDepot(const zant::CXmlNode& node) { g_blitz_depot_holder.Create(node); }
void CreateTourneyDepot(const zant::CXmlNode& node) { g_tourney_depot_holder.Create(node); }
void CreateExtrasDepot(const zant::CXmlNode& node) { g_extras_depot_holder.Create(node); }
void CreateLevelDepot(const zant::CXmlNode& node) { g_level_depot_holder.Create(node); }
// Takes no node because it opens its file itself, as the bonus depot below does.
void CreateChipsDepot() {
  const zant::xml_file_ptr file(new zant::CXmlFile("Settings/Scenes/Game/game_balls.xml", false));
  g_chips_depot_holder.Create(file->GetNode("Balls"));
}
void CreateBonusDepot() {
  const zant::xml_file_ptr file(new zant::CXmlFile("Settings/Scenes/Game/bonuses.xml", false));
  g_bonus_depot_holder.Create(file->GetNode("Bonuses"));
}
// This and the next three differ only in the holder and the element names: here a Balls element
// with Ball items.
void CreateFieldBallsDepot(const char* path) {
  CreateFieldObjectsDepot(g_field_balls_depot_holder, path, "Balls", "Ball");
}
void CreateFieldTilesDepot(const char* path) {
  CreateFieldObjectsDepot(g_field_tiles_depot_holder, path, "Tiles", "Tile");
}
void CreateFieldLocksDepot(const char* path) {
  CreateFieldObjectsDepot(g_field_locks_depot_holder, path, "Locks", "Lock");
}
void CreateFieldFreezesDepot(const char* path) {
  CreateFieldObjectsDepot(g_field_freezes_depot_holder, path, "Freezes", "Freeze");
}

void DestroyCommonDepot() { g_common_depot_holder.Destroy(); }
void DestroyAdventureDepot() { g_adventure_depot_holder.Destroy(); }
void DestroyBlitzDepot() { g_blitz_depot_holder.Destroy(); }
void DestroyTourneyDepot() { g_tourney_depot_holder.Destroy(); }
void DestroyExtrasDepot() { g_extras_depot_holder.Destroy(); }
void DestroyLevelDepot() { g_level_depot_holder.Destroy(); }
void DestroyChipsDepot() { g_chips_depot_holder.Destroy(); }
void DestroyBonusDepot() { g_bonus_depot_holder.Destroy(); }
void DestroyFieldLocksDepot() { g_field_locks_depot_holder.Destroy(); }
void DestroyFieldFreezesDepot() { g_field_freezes_depot_holder.Destroy(); }
void DestroyFieldTilesDepot() { g_field_tiles_depot_holder.Destroy(); }
void DestroyFieldBallsDepot() { g_field_balls_depot_holder.Destroy(); }

// One probe serves all the holders and stays set until it is replaced; null silences it.
void SetDepotDestroyProbe(DepotDestroyProbe probe) { g_depot_destroy_probe = probe; }

CConfigDepot* GetConfigDepot() { return g_config_depot_holder.instance; }
void CreateConfigDepot() { g_config_depot_holder.Create(); }
void DestroyConfigDepot() { g_config_depot_holder.Destroy(); }

CUser* GetUser() { return g_user_holder.instance; }
// The record is published only once the instance stands in its holder. From then on GetUser and
// the player record name the same object, which is the equality the holder tests before
// withdrawing it.
void CreateUser() {
  g_user_holder.Create();
  SetPlayerRecord(g_user_holder.instance);
}
void DestroyUser() { g_user_holder.Destroy(); }

namespace {
named_depot_provider<CEpochsDepot> g_epochs_depot_holder("CEpochsDepot");
}  // namespace

const char* const kEpochsFile = "Settings/Scenes/Shop/epochs.xml";

CEpochsDepot* GetEpochsDepot() { return g_epochs_depot_holder.instance; }
void CreateEpochsDepot(const char* path) {
  // A missing or broken catalogue is a warning and reads as empty: the game goes on
  // without a shop to buy in.
  const zant::xml_file_ptr file(new zant::CXmlFile());
  // Nothing here depends on how the load went: the holder is filled either way, so GetEpochsDepot
  // answers an instance even without a file.
  file->Load(path ? path : "");
  g_epochs_depot_holder.Create(file->GetNode("Epochs"));
}
void DestroyEpochsDepot() { g_epochs_depot_holder.Destroy(); }

namespace {
named_depot_provider<CUserProfiles> g_user_profiles_holder("CUserProfiles");
// Also defined after the user's holder, so at exit the hiscores go before the player's record
// does.
named_depot_provider<CHiscores> g_hiscores_holder("CHiscores");
}  // namespace

CUserProfiles* GetUserProfiles() { return g_user_profiles_holder.instance; }
// Both functions have the same type, so swapping them would compile: encrypting comes first,
// decrypting second.
void CreateUserProfiles(uint32_t archive_type, const std::string& save_folder, const std::string& profiles_file,
                        bool encrypt, const std::function<void(uint8_t*, std::size_t)>& encrypt_func,
                        const std::function<void(uint8_t*, std::size_t)>& decrypt_func) {
  g_user_profiles_holder.Create(archive_type, save_folder, profiles_file, encrypt, encrypt_func, decrypt_func);
}
void DestroyUserProfiles() { g_user_profiles_holder.Destroy(); }

CHiscores* GetHiscores() { return g_hiscores_holder.instance; }
void CreateHiscores(bool encrypt, const std::function<void(uint8_t*, std::size_t)>& scramble,
                    const std::function<void(uint8_t*, std::size_t)>& unscramble) {
  g_hiscores_holder.Create(encrypt, scramble, unscramble);
}
void DestroyHiscores() { g_hiscores_holder.Destroy(); }
CUserEventDepot* GetUserEventDepot() { return g_user_event_depot_holder.instance; }
// A null path means the default event file here, unlike in the field object depots, where it
// becomes an empty path. PlugIn runs on the finished instance and is paired with the Unplug in the
// holder's Destroy.
void CreateUserEventDepot(const char* path) {
  g_user_event_depot_holder.Create(std::string(path ? path : kUserEventsFile));
  g_user_event_depot_holder.instance->PlugIn();
}
void DestroyUserEventDepot() { g_user_event_depot_holder.Destroy(); }
