// Small records of the saved classes for the codec's suites: every kind of value the
// game's records use, without the game's records.
#pragma once

#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "user/archive/archive.h"

namespace save_test {
struct SaveTestTrophy {
  int32_t count = 0;
  bool seen = false;
  // The maps of trophies can be compared whole in a test because std::map's own equality uses this
  // one for the values.
  bool operator==(const SaveTestTrophy& o) const { return count == o.count && seen == o.seen; }
};

struct SaveTestPlayer {
  boost::uuids::uuid id{};
  int32_t mode = 0;
  bool flags[20] = {};
  int32_t amounts[20] = {};
  std::string name;
  float rate = 0;
  std::map<std::string, SaveTestTrophy> trophies;
  std::map<std::string, SaveTestTrophy> snapshot;
  std::vector<int32_t> hints;
  std::set<uint32_t> chip_types;
  std::set<std::string> solved;
  std::vector<float> times;
  // Not a stored field: Serialize sets it from the archive's class version on each call, when
  // writing as well as when reading.
  uint8_t version_seen = 0;
};

struct SaveTestBonus {
  int32_t bonus = 0;
  float time = 0;
};

struct SaveTestStatistics {
  std::vector<SaveTestBonus> uses;
  std::vector<SaveTestBonus> gains;
};

}  // namespace save_test

// The records are named in full because these lines stand outside save_test; the second argument
// is the saved class each record stands for.
SAVE_RECORD_CLASS(save_test::SaveTestTrophy, TrophyData)
SAVE_RECORD_CLASS(save_test::SaveTestPlayer, User)
SAVE_RECORD_CLASS(save_test::SaveTestBonus, BonusStatData)
SAVE_RECORD_CLASS(save_test::SaveTestStatistics, LevelPlayStatistics)

namespace save_test {

inline void Serialize(save::Archive& ar, SaveTestTrophy& t) { ar("count", t.count)("seen", t.seen); }

// The order of these calls is the order of the bytes, so moving a field changes the file. The
// version is taken first and is not itself passed to the archive as a field.
inline void Serialize(save::Archive& ar, SaveTestPlayer& p) {
  p.version_seen = ar.ClassVersion();
  ar("id", p.id)("mode", p.mode)("flags", p.flags)("amounts", p.amounts)("name", p.name)("rate", p.rate);
  ar("trophies", p.trophies)("snapshot", p.snapshot)("hints", p.hints)("chip_types", p.chip_types);
  ar("solved", p.solved)("times", p.times);
}

inline void Serialize(save::Archive& ar, SaveTestBonus& b) { ar("bonus", b.bonus)("time", b.time); }

inline void Serialize(save::Archive& ar, SaveTestStatistics& s) { ar("uses", s.uses)("gains", s.gains); }

}  // namespace save_test
