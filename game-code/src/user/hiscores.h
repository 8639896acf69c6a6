// The hiscores of every player of the machine, per mode: the best time of each adventure
// and extras level, a ranked list of times per tourney level and a ranked list of results
// per blitz difficulty. One object for the whole program; it loads hiscores.xml from the
// save folder when made (the shipped Settings/hiscores.xml when that file is missing or
// damaged) and writes it back when a result changes the tables and at exit.
//
// An entry belongs to a player by the uuid and the profile name together: two profiles of
// one name, or a name reused after a deletion, stay apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/uuid/uuid.hpp>

#include "kernel/IReadData.h"
#include "scenes/game/depots/hiscore_time_record.h"
#include "user/IPlayerHiscores.h"
#include "user/user_data_scrambler.h"

namespace zant {
class CXmlFile;
class CXmlNode;
}  // namespace zant

class CHiscores final : public IPlayerHiscores {
public:
  // The tourney depot fills the default lists with the same record.
  using TimeRecord = HiscoreTimeRecord;

  struct BlitzRecord {
    boost::uuids::uuid uuid{};
    std::string name;
    int32_t n_wins = 0;  // ranked as unsigned
    int32_t score = 0;   // ranked as signed
  };

  // One player's line of the tourney records, built on demand.
  struct TourneyRecord {
    boost::uuids::uuid uuid{};
    std::string name;
    int32_t n_gold = 0;  // medal counts ranked as unsigned
    int32_t n_silver = 0;
    int32_t n_bronze = 0;
    float total_time = 0;

    bool IsCurrentUser() const;
    // More gold, then silver, then bronze, then the smaller total time.
    bool IsBetter(const TourneyRecord& other) const;
  };

  using TimeList = std::vector<TimeRecord>;
  using BlitzList = std::vector<BlitzRecord>;
  // Tourney level -> its times, fastest first (CGameTourneyDepot::HiscoreTables).
  using TourneyTable = std::map<int, TimeList>;
  // Difficulty -> its results, best first.
  using BlitzTable = std::map<int, BlitzList>;

  static constexpr std::size_t kMaxBlitzResults = 500;
  // What a tourney level without a time counts in the records.
  static constexpr float kMissingTourneyTime = 3600.0f;
  static const char* const kFileName;     // "hiscores.xml", in the save folder
  static const char* const kDefaultFile;  // "Settings/hiscores.xml", in the game's data

  // Who "the current player" is: by default the player record's uuid and the profiles'
  // current name (nil and empty while they are absent). Tests and tools put their own
  // source in; null restores the default.
  struct Player {
    boost::uuids::uuid uuid{};
    std::string name;
  };
  using PlayerSource = Player (*)();
  static void SetPlayerSource(PlayerSource source);
  static Player CurrentPlayer();

  // Empty scramble functions mean the scrambler with the configured key. folder is where
  // hiscores.xml lives, with its trailing separator; empty means the store's save folder.
  // Loads at once.
  CHiscores(bool encrypt, UserDataCrypt scramble, UserDataCrypt unscramble, std::string folder = std::string());
  // Saves when modified.
  ~CHiscores();
  CHiscores(const CHiscores&) = delete;
  CHiscores& operator=(const CHiscores&) = delete;

  // Levels from 1. Outside the table: a shared empty entry or list; nothing is created.
  const TimeRecord& GetAdventureResult(int level) const;
  const TimeRecord& GetExtrasResult(int level) const;
  const TimeList& GetTourneyResults(int level) const;
  const BlitzList& GetBlitzResults(int difficulty) const;

  // The current player's results. A change of the tables is written at once, so that a
  // crash does not lose a hiscore the player file already counts.
  void AddAdventureResult(int level, float time) override;
  void AddExtrasResult(int level, float time) override;
  void AddTourneyResult(int level, float time) override;
  void AddBlitzResult(int difficulty, int n_wins, int score) override;

  // The 0-based place such a result would take in the difficulty's list; creates the
  // (empty) list when the difficulty had none.
  int GetBlitzPlace(int difficulty, int n_wins, int score);
  // Inserts the current player's result into the caller's copy of a list, cuts it to
  // kMaxBlitzResults and answers the place, or -1 when the cut dropped it.
  int InsertCurUserBlitzResult(BlitzList& list, int n_wins, int score) const;
  // The index of the current player's first entry; -1 when none.
  int FindCurUserBlitzPlace(const BlitzList& list) const;
  int FindCurUserTourneyPlace(const TimeList& list) const;
  // One record per player with a time on the given tourney levels, best first.
  void BuildTourneyRecords(std::vector<int32_t> levels, std::vector<TourneyRecord>& out) const;

  // The entry becomes the current player's with that time.
  static void SetCurrentUser(TimeRecord& record, float time);

  // The whole tables, in their order.
  const TimeList& GetAdventureTable() const { return _adventure; }
  const TimeList& GetExtrasTable() const { return _extras; }
  const TourneyTable& GetTourneyTable() const { return _tourney; }
  const BlitzTable& GetBlitzTable() const { return _blitz; }

  // Fills the tables from the file, or from the default file when it is missing or
  // damaged (a damaged one is first kept aside). The default file missing or malformed is
  // fatal: it is the game's own content.
  void Load();
  // Writes the tables to the file through an atomic replace; false, with a warning and
  // the old file whole, on failure.
  bool Save();
  // The document Save writes, printed (not scrambled).
  std::string Print() const;

  bool IsModified() const { return _modified; }
  const std::string& GetPath() const { return _path; }

  // At least 5 bytes, the first "<?xml".
  static bool IsPlainXml(zant::IReadData* data);
  static bool IsPlainXml(const uint8_t* data, std::size_t size);
  // A stream over an unscrambled copy; null without an unscramble function (no key).
  zant::read_data_ptr Unscramble(const zant::read_data_ptr& data) const;

  // Record readers and writers of the document. The readers answer false when the record
  // is damaged: its uuid missing or malformed (read as nil) or its time not finite.
  static bool LoadTimeRecord(const zant::CXmlNode& node, TimeRecord& record, bool& bad_uuid);
  static void SaveTimeRecord(zant::CXmlNode& node, const TimeRecord& record);
  static bool LoadBlitzRecord(const zant::CXmlNode& node, BlitzRecord& record, bool& bad_uuid);
  static void SaveBlitzRecord(zant::CXmlNode& node, const BlitzRecord& record);

  // Turns the names (locale aliases) into the locale's strings; an empty string keeps
  // the alias.
  static void LocalizeNames(TimeList& list);
  static void LocalizeNames(BlitzList& list);

private:
  // Answers whether the entry changed.
  static bool AddTimeResult(TimeList& table, int level, float time);
  void Changed();
  // Appends the printed tables.
  void PrintTo(std::string& text) const;
  std::size_t PrintedSizeGuess() const;
  // The function in force: the one given, or the configured scrambler (empty without a key).
  const UserDataCrypt& EncryptFunc() const;
  const UserDataCrypt& DecryptFunc() const;
  const UserDataCrypt& ConfiguredScrambler() const;

  bool _encrypt = false;
  UserDataCrypt _encrypt_func;
  UserDataCrypt _decrypt_func;
  std::string _path;
  TimeList _adventure;
  TourneyTable _tourney;
  BlitzTable _blitz;
  TimeList _extras;
  bool _modified = false;
  mutable std::optional<UserDataCrypt> _configured;  // resolved once: one error line at most
  bool _plain_logged = false;
};
