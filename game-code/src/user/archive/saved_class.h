// The classes a save file can hold, and how each announces itself: a two-byte class
// preamble (tracking 0, version) before its first object in a file, or nothing at all.
// The table in saved_class.cpp fixes the bytes; changing a row changes every save file.
#pragma once

#include <cstdint>

namespace save {

enum class PreambleKind : uint8_t {
  Version100,  // the game's own records
  Version0,    // standard containers, pairs and the profile list's element
  None,
};

enum class SavedClass : uint8_t {
  // Records, preamble version 100.
  Game,
  User,
  BlitzData,
  CityState,
  ConstructionState,
  MediaHistory,
  TrophyData,
  ChipStateData,
  ChipsDepot,
  ChipDescEx,
  UserEventDepot,
  UserEventData,
  UserEventStateData,
  TrophyRoomDialog,
  TrophiesSubmitGroup,
  GameScene,
  PlayingLevelData,
  LevelPlayStatistics,
  LevelTimer,
  BonusStatData,
  // Containers, pairs and the profile, preamble version 0.
  GameElementSet,
  TrophyMap,
  TrophyPair,
  ConstructionMap,
  ConstructionPair,
  BoolMap,
  BoolPair,
  StringSet,
  MediaHistoryVector,
  ChipStateVector,
  UserEventStateVector,
  BonusStatVector,
  StringVector,
  ProfileList,
  Profile,
  // Marks what has no class of its own (vectors of numbers, strings, numbers...).
  None,
};

constexpr unsigned kSavedClassCount = static_cast<unsigned>(SavedClass::None);

PreambleKind PreambleKindOf(SavedClass cls);
// 100, 0, or 0 for a class without preamble; also the item version its containers write.
uint8_t ClassVersionOf(SavedClass cls);
const char* SavedClassName(SavedClass cls);

// The container classes built from an element class; SavedClass::None when the table has
// no such container (the archive refuses it at compile time).
constexpr SavedClass VectorClassOf(SavedClass element) {
  switch (element) {
    case SavedClass::MediaHistory:
      return SavedClass::MediaHistoryVector;
    case SavedClass::ChipStateData:
      return SavedClass::ChipStateVector;
    case SavedClass::UserEventStateData:
      return SavedClass::UserEventStateVector;
    case SavedClass::BonusStatData:
      return SavedClass::BonusStatVector;
    default:
      return SavedClass::None;
  }
}
constexpr SavedClass MapClassOf(SavedClass value) {
  switch (value) {
    case SavedClass::TrophyData:
      return SavedClass::TrophyMap;
    case SavedClass::ConstructionState:
      return SavedClass::ConstructionMap;
    default:
      return SavedClass::None;
  }
}
constexpr SavedClass PairClassOf(SavedClass value) {
  switch (value) {
    case SavedClass::TrophyData:
      return SavedClass::TrophyPair;
    case SavedClass::ConstructionState:
      return SavedClass::ConstructionPair;
    default:
      return SavedClass::None;
  }
}
constexpr SavedClass ListClassOf(SavedClass element) {
  return element == SavedClass::Profile ? SavedClass::ProfileList : SavedClass::None;
}

// Names a record type's class. The record's owner specialises it next to the record's
// visiting function, `void Serialize(save::Archive&, Type&)` (found by argument lookup):
//   SAVE_RECORD_CLASS(CUser::BlitzData, BlitzData)
template <class T>
struct saved_class {
  static constexpr SavedClass value = SavedClass::None;
};

}  // namespace save

// At global scope, after the type's declaration.
#define SAVE_RECORD_CLASS(Type, Id)                     \
  namespace save {                                      \
  template <>                                           \
  struct saved_class<Type> {                            \
    static constexpr SavedClass value = SavedClass::Id; \
  };                                                    \
  }
