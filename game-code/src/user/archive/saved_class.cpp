/*
 * Answers what the archive needs to know about a saved class, its preamble kind, its version and
 * its name, from one constant table. The enumeration value is the row index, so both orders must
 * change together. Values at or past the end of the table get neutral answers instead of a read
 * outside it.
 */
#include "user/archive/saved_class.h"

namespace save {
namespace {

// One row per class; the name is plain text for messages, while the kind decides the version
// number.
struct SavedClassRow {
  const char* name;
  PreambleKind kind;
};

// In the enumeration's order.
constexpr SavedClassRow kSavedClassRows[kSavedClassCount] = {
    {"CGame", PreambleKind::Version100},
    {"CUser", PreambleKind::Version100},
    {"CUser::BlitzData", PreambleKind::Version100},
    {"CUser::CityState", PreambleKind::Version100},
    {"CUser::ConstructionState", PreambleKind::Version100},
    {"CUser::MediaHistory", PreambleKind::Version100},
    {"TrophyData", PreambleKind::Version100},
    {"ChipStateData", PreambleKind::Version100},
    {"CChipsDepot", PreambleKind::Version100},
    {"ChipDescEx", PreambleKind::Version100},
    {"CUserEventDepot", PreambleKind::Version100},
    {"UserEventData", PreambleKind::Version100},
    {"UserEventStateData", PreambleKind::Version100},
    {"CTrophyRoomDialog", PreambleKind::Version100},
    {"CTrophiesSubmitGroup", PreambleKind::Version100},
    {"CGameScene", PreambleKind::Version100},
    {"CGameScene::PlayingLevelData", PreambleKind::Version100},
    {"LevelPlayStatistics", PreambleKind::Version100},
    {"CLevelTimer", PreambleKind::Version100},
    {"BonusStatData", PreambleKind::Version100},
    {"set<GameElement>", PreambleKind::Version0},
    {"map<string,TrophyData>", PreambleKind::Version0},
    {"pair<string,TrophyData>", PreambleKind::Version0},
    {"map<string,CUser::ConstructionState>", PreambleKind::Version0},
    {"pair<string,CUser::ConstructionState>", PreambleKind::Version0},
    {"map<string,bool>", PreambleKind::Version0},
    {"pair<string,bool>", PreambleKind::Version0},
    {"set<string>", PreambleKind::Version0},
    {"vector<CUser::MediaHistory>", PreambleKind::Version0},
    {"vector<ChipStateData>", PreambleKind::Version0},
    {"vector<UserEventStateData>", PreambleKind::Version0},
    {"vector<BonusStatData>", PreambleKind::Version0},
    {"vector<string>", PreambleKind::Version0},
    {"list<CUserProfiles::Profile>", PreambleKind::Version0},
    {"CUserProfiles::Profile", PreambleKind::Version0},
};

}  // namespace

// SavedClass::None has the value kSavedClassCount, one past the last row, so the bounds check also
// answers for it.
PreambleKind PreambleKindOf(SavedClass cls) {
  const auto i = static_cast<unsigned>(cls);
  return i < kSavedClassCount ? kSavedClassRows[i].kind : PreambleKind::None;
}

// Version0 and None both give 0 here, so a caller that must know whether a preamble exists has to
// ask PreambleKindOf.
uint8_t ClassVersionOf(SavedClass cls) { return PreambleKindOf(cls) == PreambleKind::Version100 ? 100 : 0; }

// The result points to a string literal and so stays valid for the whole run.
const char* SavedClassName(SavedClass cls) {
  const auto i = static_cast<unsigned>(cls);
  return i < kSavedClassCount ? kSavedClassRows[i].name : "none";
}

}  // namespace save
