/*
 * Keeps the best results of four modes: one holder per level for adventure and extras, ranked
 * lists per level for the tourney and per difficulty for blitz. Construction loads the user's
 * file, or the shipped default when that is missing or damaged, and then registers the object as
 * the player's hiscores. An accepted result is stored under the current player and saved at once.
 * Saving prints the tables as XML text, scrambles it in place if asked to, and replaces the file.
 * The ranked lists must stay in order, because an insertion place is found by scanning from the
 * best entry.
 */
#include "user/hiscores.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/buffer.h"
#include "core/failure.h"
#include "kernel/IFileSystem.h"
#include "kernel/IStore.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "os/IOsIo.h"
#include "os/os.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_tourney.h"
#include "systems/ILocale.h"
#include "systems/engine.h"
#include "user/keep_aside.h"
#include "user/user.h"
#include "user/user_profiles.h"
#include "user/uuid_text.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

static_assert(std::is_same<CHiscores::TourneyTable, CGameTourneyDepot::HiscoreTables>::value,
              "the tourney depot fills the hiscores' own tourney table");

namespace {

using zant::CXmlNode;

// Shared by all CHiscores objects; while it is null, HiscoresDefaultPlayer supplies the player.
CHiscores::PlayerSource g_hiscores_player_source = nullptr;

// The uuid and the name come from two different objects, and either may be absent; its field then
// keeps the value a new Player has.
CHiscores::Player HiscoresDefaultPlayer() {
  CHiscores::Player player;
  if (const CUser* user = GetUser()) player.uuid = user->_uuid;
  if (const CUserProfiles* profiles = GetUserProfiles()) player.name = profiles->GetCurUserName();
  return player;
}

// Both parts must match: entries with an unreadable uuid share the nil one, and there the name
// alone tells players apart.
bool IsHiscoresPlayer(const CHiscores::Player& player, const boost::uuids::uuid& uuid, const std::string& name) {
  return uuid == player.uuid && name == player.name;
}

// Blitz order: more wins (unsigned), then the higher score (signed).
bool HiscoresBlitzAbove(uint32_t wins_a, int32_t score_a, uint32_t wins_b, int32_t score_b) {
  // 5 wins with 100 points rank above 5 wins with 90, and 6 wins with 0 points above both. Two
  // equal results give false both ways, as the sort in Load requires.
  return wins_a > wins_b || (wins_a == wins_b && score_a > score_b);
}

// The first place whose entry does not rank above the result: a new entry goes before
// its equals.
std::size_t HiscoresBlitzPlaceIn(const CHiscores::BlitzList& list, int n_wins, int score) {
  // With (5 wins, 300), (5, 200) and (3, 900) in the list, a new (5, 200) passes the first entry
  // alone and gets place 1. A result below all others gets the list's size, which is a valid
  // insertion point.
  std::size_t place = 0;
  while (place < list.size() && HiscoresBlitzAbove(static_cast<uint32_t>(list[place].n_wins), list[place].score,
                                                   static_cast<uint32_t>(n_wins), score)) {
    ++place;
  }
  return place;
}

std::size_t HiscoresTimePlaceIn(const CHiscores::TimeList& list, float time) {
  // The same rule with the shortest time first: for 10, 20, 30 a new 20 gets place 1, ahead of the
  // older 20.
  std::size_t place = 0;
  while (place < list.size() && list[place].time < time) ++place;
  return place;
}

// Damage found while reading one file, reported once per kind.
struct HiscoresReadDamage {
  // Counts entries that are kept although their uuid is absent or unreadable.
  unsigned bad_uuids = 0;
  // Counts entries that are left out because their time is infinite or not a number.
  unsigned bad_times = 0;
};

// The children named child of node, in document order.
template <class Visit>
void ForEachHiscoresChild(const CXmlNode& node, const char* child, Visit visit) {
  // One node object steps along the siblings, so the reference handed to visit shows another
  // element after the call; a visitor must copy what it wants to keep.
  CXmlNode walker = node.GetChild(child);
  while (walker.IsValid()) {
    visit(walker);
    walker.MoveToNextSibling(child);
  }
}

// Counted first, so a list of hundreds is allocated once rather than grown and moved.
std::size_t CountHiscoresChildren(const CXmlNode& node, const char* child) {
  std::size_t count = 0;
  ForEachHiscoresChild(node, child, [&count](const CXmlNode&) { ++count; });
  return count;
}

// A position table: entries from the first, as many as both counts allow. An entry whose
// time cannot be ranked leaves its level without a holder.
void ReadHiscoresLevels(const CXmlNode& parent, CHiscores::TimeList& table, HiscoresReadDamage& damage) {
  // Without the section the table keeps its size and its empty records, so every level is simply
  // free.
  if (!parent.IsValid()) return;
  std::size_t index = 0;
  ForEachHiscoresChild(parent, "Level", [&](const CXmlNode& level) {
    // Elements beyond the game's level count are skipped. The position alone decides the level;
    // the printed id is not read back.
    if (index >= table.size()) return;
    CHiscores::TimeRecord record;
    bool bad_uuid = false;
    const bool good = CHiscores::LoadTimeRecord(level, record, bad_uuid);
    if (bad_uuid) ++damage.bad_uuids;
    if (good) {
      table[index] = std::move(record);
    } else {
      ++damage.bad_times;
    }
    // Advances for a dropped entry too; otherwise every later level would move down by one and get
    // the wrong holder.
    ++index;
  });
}

// The tables printed straight as XML text, in the exact bytes the XML wrapper prints for
// the same document (declaration, four-space indent, " />" for childless elements,
// attribute escaping): building a document of thousands of nodes just to print it cost
// several times the printing itself.
class HiscoresTextPrinter {
public:
  // The text is appended to and not cleared, and it must outlive the printer.
  explicit HiscoresTextPrinter(std::string& text) : _text(text) {}

  // "<name"; attributes follow, then EndOpen.
  void Open(int depth, const char* name) {
    _text.append(static_cast<std::size_t>(depth) * 4, ' ');
    _text += '<';
    _text += name;
  }
  // Passing false finishes the element, so Close must follow only after true.
  void EndOpen(bool has_children) { _text += has_children ? ">\n" : " />\n"; }
  void Close(int depth, const char* name) {
    _text.append(static_cast<std::size_t>(depth) * 4, ' ');
    _text += "</";
    _text += name;
    _text += ">\n";
  }

  // Sixteen characters are more than the longest int needs (11 with its sign), so the conversion
  // cannot run out of room.
  void Attribute(const char* name, int value) {
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    AttributeRaw(name, digits, written.ptr);
  }
  // Six decimals with a dot whatever the locale, as the wrapper's float attributes.
  void Attribute(const char* name, float value) {
    // A float has at most 39 digits before the point, so sign, dot and six decimals fit. A time of
    // 12.5 is written as 12.500000.
    char digits[64];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, static_cast<double>(value), std::chars_format::fixed, 6);
    if (written.ec != std::errc()) return;  // the wrapper leaves such an attribute out too
    AttributeRaw(name, digits, written.ptr);
  }
  // The value ends at its first NUL, as a C string handed to the wrapper does.
  void Attribute(const char* name, const std::string& value) {
    OpenAttribute(name);
    const char* at = value.c_str();
    for (;;) {
      // Ordinary characters are copied in whole runs. The unsigned comparison lets UTF-8 bytes of
      // 128 and above pass unchanged, and the terminating NUL, being below 32, ends the last run.
      const char* run = at;
      while (static_cast<unsigned char>(*at) >= 32 && *at != '&' && *at != '<' && *at != '"') ++at;
      _text.append(run, static_cast<std::size_t>(at - run));
      const unsigned char ch = static_cast<unsigned char>(*at);
      if (ch == 0) break;
      // Steps over the special character before its replacement is written, so the next run starts
      // behind it.
      ++at;
      if (ch == '&') {
        _text += "&amp;";
      } else if (ch == '<') {
        _text += "&lt;";
      } else if (ch == '"') {
        _text += "&quot;";
      } else {
        // Control characters as two-digit character references.
        const char reference[5] = {'&', '#', static_cast<char>('0' + ch / 10), static_cast<char>('0' + ch % 10), ';'};
        // A tab (9) becomes &#09; and a line feed (10) becomes &#10;. The array has no NUL at its
        // end, so its size must be passed.
        _text.append(reference, sizeof reference);
      }
    }
    _text += '"';
  }
  // Hex digits and hyphens only: nothing to escape.
  void Attribute(const char* name, const boost::uuids::uuid& uuid) {
    OpenAttribute(name);
    AppendUuidText(_text, uuid);
    _text += '"';
  }

  // A null id leaves the attribute out, as tourney users need; position tables pass their level
  // number. The attribute order is part of the printed format.
  void TimeEntry(int depth, const char* element, const int* id, const CHiscores::TimeRecord& record) {
    Open(depth, element);
    if (id) Attribute("id", *id);
    Attribute("name", record.name);
    Attribute("time", record.time);
    Attribute("uuid", record.uuid);
    EndOpen(false);
  }

  // Used for the position tables. Index 0 is printed as id 1, and free levels are printed too,
  // because reading counts elements to find the level.
  void Levels(const char* element, const CHiscores::TimeList& table) {
    Open(1, element);
    EndOpen(!table.empty());
    if (table.empty()) return;
    for (std::size_t i = 0; i < table.size(); ++i) {
      const int id = static_cast<int>(i + 1);
      TimeEntry(2, "Level", &id, table[i]);
    }
    Close(1, element);
  }

private:
  void OpenAttribute(const char* name) {
    _text += ' ';
    _text += name;
    _text += "=\"";
  }
  // For text that needs no escaping, such as converted numbers; the end pointer is one past the
  // last character.
  void AttributeRaw(const char* name, const char* begin, const char* end) {
    OpenAttribute(name);
    _text.append(begin, static_cast<std::size_t>(end - begin));
    _text += '"';
  }

  std::string& _text;
};

template <class List>
void LocalizeHiscoresNames(List& list) {
  // Without a locale the names stay as they are.
  if (!zant::engine::locale.IsAlive()) return;
  for (auto& entry : list) {
    if (entry.name.empty()) continue;
    // The stored name serves as the key of a text. An unknown key with an empty text keeps its
    // name, since an empty name would make a position-table level count as free.
    const std::string& text = zant::engine::locale->GetString(entry.name);
    if (!text.empty()) entry.name = text;
  }
}

// Renamed aside before the default takes its place: the player may still want it.
void KeepHiscoresFileAside(const std::string& path) { KeepAside(path); }

// The user's file parsed, or null when it is missing or damaged (damage is logged and the
// file kept aside).
zant::xml_file_ptr ReadHiscoresUserFile(const CHiscores& hiscores) {
  const std::string& path = hiscores.GetPath();
  // A missing file is the normal first start, so this path logs nothing and keeps nothing aside.
  if (!zant::kernel::fs.IsAlive() || !zant::kernel::fs->IsFileExist(path.c_str())) return zant::xml_file_ptr();
  zant::read_data_ptr data = zant::kernel::fs->ReadFile(path.c_str());
  if (!data || data->GetSize() == 0 || data->GetData() == nullptr) {
    zant::log::Warning("CHiscores: can not read hiscores file: %s", path.c_str());
    // An empty file holds nothing to keep; one that exists and cannot be read might.
    if (!data || data->GetSize() != 0) KeepHiscoresFileAside(path);
    return zant::xml_file_ptr();
  }
  // Plain text is tried first, so a file saved unscrambled can be read whatever the encrypt
  // setting is. Unscramble may return null, which the second signature check treats like a wrong
  // signature.
  if (!CHiscores::IsPlainXml(data.get())) data = hiscores.Unscramble(data);
  if (!CHiscores::IsPlainXml(data.get())) {
    zant::log::Warning("CHiscores: hiscores file corrupted - invalid signature.");
    KeepHiscoresFileAside(path);
    return zant::xml_file_ptr();
  }
  const zant::xml_file_ptr file(new zant::CXmlFile());
  if (!file->LoadData(path.c_str(), data)) {
    zant::log::Warning(__LINE__, __FILE__, "CHiscores: can not load hiscores file \"%s\"", path.c_str());
    KeepHiscoresFileAside(path);
    return zant::xml_file_ptr();
  }
  return file;
}

// The shipped default: its absence or a parse error is a broken installation.
zant::xml_file_ptr ReadHiscoresDefaultFile() {
  const zant::read_data_ptr data =
      zant::kernel::fs.IsAlive() ? zant::kernel::fs->ReadFile(CHiscores::kDefaultFile) : zant::read_data_ptr();
  // Load uses the returned file without a null check, so a failure here goes to ZANT_CRASH and is
  // not passed on as null.
  if (!data || data->GetSize() == 0) ZANT_CRASH("CHiscores: can read default hiscores file.");
  const zant::xml_file_ptr file(new zant::CXmlFile());
  if (!file->LoadData(CHiscores::kDefaultFile, data)) ZANT_CRASH("CHiscores: can not load default hiscores file.");
  return file;
}

}  // namespace

const char* const CHiscores::kFileName = "hiscores.xml";
const char* const CHiscores::kDefaultFile = "Settings/hiscores.xml";

// Passing null goes back to the default player.
void CHiscores::SetPlayerSource(PlayerSource source) { g_hiscores_player_source = source; }

CHiscores::Player CHiscores::CurrentPlayer() {
  return g_hiscores_player_source ? g_hiscores_player_source() : HiscoresDefaultPlayer();
}

bool CHiscores::TourneyRecord::IsCurrentUser() const { return IsHiscoresPlayer(CurrentPlayer(), uuid, name); }

bool CHiscores::TourneyRecord::IsBetter(const TourneyRecord& other) const {
  // The tuples compare golds first, then silvers, then bronzes: one gold beats nine silvers. The
  // counts are compared as unsigned numbers.
  const auto medals = [](const TourneyRecord& r) {
    return std::make_tuple(static_cast<uint32_t>(r.n_gold), static_cast<uint32_t>(r.n_silver),
                           static_cast<uint32_t>(r.n_bronze));
  };
  if (medals(*this) != medals(other)) return medals(*this) > medals(other);
  // With equal medals the smaller total wins. Equal totals give false both ways, which std::sort
  // needs from its comparison.
  return total_time < other.total_time;
}

CHiscores::CHiscores(bool encrypt, UserDataCrypt scramble, UserDataCrypt unscramble, std::string folder)
    : _encrypt(encrypt), _encrypt_func(std::move(scramble)), _decrypt_func(std::move(unscramble)) {
  // The store is asked only when the caller names no folder; a null answer leaves the folder
  // empty.
  if (folder.empty() && zant::kernel::store.IsAlive()) {
    const char* save_folder = zant::kernel::store->GetSaveFolder();
    folder = save_folder ? save_folder : "";
  }
  // Nothing is put between the two parts, so the folder must already end with its separator.
  _path = folder + kFileName;
  Load();
  // Registered after Load, so whoever asks for the player's hiscores finds filled tables.
  SetPlayerHiscores(this);
}

CHiscores::~CHiscores() {
  // A newer object may have registered itself since; its registration must survive the end of this
  // one.
  if (GetPlayerHiscores() == this) SetPlayerHiscores(nullptr);
  // Catches what was never written: tables built from the default file, or a change whose
  // immediate save failed.
  if (_modified) Save();
}

// A function given to the constructor takes precedence; the configured key is not looked up then.
const UserDataCrypt& CHiscores::EncryptFunc() const { return _encrypt_func ? _encrypt_func : ConfiguredScrambler(); }

const UserDataCrypt& CHiscores::DecryptFunc() const { return _decrypt_func ? _decrypt_func : ConfiguredScrambler(); }

const UserDataCrypt& CHiscores::ConfiguredScrambler() const {
  // Resolved when first needed, so that a plain file and plain saves never ask for a key.
  if (!_configured) {
    const std::optional<UserDataScrambleKey> key = ConfiguredUserDataScrambleKey();
    // A missing key is remembered as an empty function, so the lookup runs once either way and
    // callers test the function before use.
    _configured = key ? MakeUserDataScrambler(*key) : UserDataCrypt();
  }
  return *_configured;
}

const CHiscores::TimeRecord& CHiscores::GetAdventureResult(int level) const {
  static const TimeRecord empty;
  // Levels count from 1. Level 0 wraps round to the largest unsigned value and a negative level to
  // a very large one, so the single size check rejects both ends.
  const auto index = static_cast<std::size_t>(static_cast<unsigned>(level) - 1u);
  return index < _adventure.size() ? _adventure[index] : empty;
}

const CHiscores::TimeRecord& CHiscores::GetExtrasResult(int level) const {
  static const TimeRecord empty;
  const auto index = static_cast<std::size_t>(static_cast<unsigned>(level) - 1u);
  return index < _extras.size() ? _extras[index] : empty;
}

const CHiscores::TimeList& CHiscores::GetTourneyResults(int level) const {
  // A static empty list lets a reference be returned for an unknown level without adding that
  // level to the map.
  static const TimeList empty;
  const auto found = _tourney.find(level);
  return found == _tourney.end() ? empty : found->second;
}

const CHiscores::BlitzList& CHiscores::GetBlitzResults(int difficulty) const {
  static const BlitzList empty;
  const auto found = _blitz.find(difficulty);
  return found == _blitz.end() ? empty : found->second;
}

bool CHiscores::AddTimeResult(TimeList& table, int level, float time) {
  // The same wrap as in GetAdventureResult: one comparison rejects zero, negative and too large
  // levels.
  const auto index = static_cast<std::size_t>(static_cast<unsigned>(level) - 1u);
  if (index >= table.size()) return false;
  TimeRecord& entry = table[index];
  // The holder keeps the level on an equal time.
  if (!entry.name.empty() && !(entry.time > time)) return false;
  SetCurrentUser(entry, time);
  return true;
}

void CHiscores::AddAdventureResult(int level, float time) {
  // A result that does not take the level leaves the tables alone and causes no save.
  if (AddTimeResult(_adventure, level, time)) Changed();
}

void CHiscores::AddExtrasResult(int level, float time) {
  if (AddTimeResult(_extras, level, time)) Changed();
}

void CHiscores::AddTourneyResult(int level, float time) {
  const CGameTourneyDepot* depot = GetTourneyDepot();
  // Checked before the map is indexed, because indexing would create a list for a level the depot
  // does not have.
  if (!depot || !depot->HasLevel(level)) return;
  TimeList& list = _tourney[level];
  // A player holds at most one place per level through this path, so the older entry has to be
  // beaten before it is replaced.
  const int own = FindCurUserTourneyPlace(list);
  if (own >= 0) {
    if (!(list[static_cast<std::size_t>(own)].time > time)) return;
    // Removed before the new place is sought, so the place is counted without it. For own time 30
    // in 20, 30, 40, a new 15 leaves 20, 40 and goes in at place 0.
    list.erase(list.begin() + own);
  }
  TimeRecord entry;
  SetCurrentUser(entry, time);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(HiscoresTimePlaceIn(list, time)), std::move(entry));
  Changed();
}

void CHiscores::AddBlitzResult(int difficulty, int n_wins, int score) {
  if (difficulty < 1 || difficulty > 3) return;
  // Earlier results of the same player are not looked for, so one player may hold several places
  // in a blitz list.
  InsertCurUserBlitzResult(_blitz[difficulty], n_wins, score);
  Changed();
}

// Zero-based. Nothing is inserted and the kMaxBlitzResults limit is not applied, so the answer may
// lie beyond the places that are kept.
int CHiscores::GetBlitzPlace(int difficulty, int n_wins, int score) {
  return static_cast<int>(HiscoresBlitzPlaceIn(_blitz[difficulty], n_wins, score));
}

int CHiscores::InsertCurUserBlitzResult(BlitzList& list, int n_wins, int score) const {
  const std::size_t place = HiscoresBlitzPlaceIn(list, n_wins, score);
  // A result that would fall beyond the cut is never inserted: a full list stays as it is.
  if (place >= kMaxBlitzResults) {
    // A list read from the file may be longer than the limit; it is shortened here even though the
    // new result is refused.
    if (list.size() > kMaxBlitzResults) list.resize(kMaxBlitzResults);
    return -1;
  }
  Player player = CurrentPlayer();
  BlitzRecord entry;
  entry.uuid = player.uuid;
  entry.name = std::move(player.name);
  entry.n_wins = n_wins;
  entry.score = score;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), std::move(entry));
  // In a full list the insertion pushes out the last entry. The new one cannot be the one lost,
  // since its place was checked to be below the limit.
  if (list.size() > kMaxBlitzResults) list.resize(kMaxBlitzResults);
  return static_cast<int>(place);
}

// Returns the first match, which is the player's best result in a ranked list, or -1 when there is
// none.
int CHiscores::FindCurUserBlitzPlace(const BlitzList& list) const {
  const Player player = CurrentPlayer();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (IsHiscoresPlayer(player, list[i].uuid, list[i].name)) return static_cast<int>(i);
  }
  return -1;
}

// The current player is fetched once before the loop, so all entries are compared with the same
// player.
int CHiscores::FindCurUserTourneyPlace(const TimeList& list) const {
  const Player player = CurrentPlayer();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (IsHiscoresPlayer(player, list[i].uuid, list[i].name)) return static_cast<int>(i);
  }
  return -1;
}

void CHiscores::BuildTourneyRecords(std::vector<int32_t> levels, std::vector<TourneyRecord>& out) const {
  out.clear();
  const CGameTourneyDepot* depot = GetTourneyDepot();
  // Each player starts as if every tourney level were missing, including levels outside the
  // requested ones. Without a depot the start is zero.
  const float all_missing = kMissingTourneyTime * static_cast<float>(depot ? depot->GetTourneyLevelCount() : 0u);
  // The vector is the function's own copy, so sorting it for the binary search does not disturb
  // the caller.
  std::sort(levels.begin(), levels.end());
  for (const auto& level_list : _tourney) {
    if (!std::binary_search(levels.begin(), levels.end(), level_list.first)) continue;
    for (const TimeRecord& entry : level_list.second) {
      if (entry.name.empty()) continue;
      // Players are matched across levels by uuid and name together, the same rule as for the
      // current player.
      auto record = std::find_if(out.begin(), out.end(), [&entry](const TourneyRecord& r) {
        return r.uuid == entry.uuid && r.name == entry.name;
      });
      if (record == out.end()) {
        TourneyRecord added;
        added.uuid = entry.uuid;
        added.name = entry.name;
        added.total_time = all_missing;
        // Insertion may move the vector's storage, so the iterator is taken again from its result.
        record = out.insert(out.end(), std::move(added));
      }
      // Without a depot the value 3 selects the default branch: the time still counts, but no
      // medal does.
      switch (depot ? depot->GetMedal(level_list.first, entry.time) : 3) {
        case 0:
          ++record->n_gold;
          break;
        case 1:
          ++record->n_silver;
          break;
        case 2:
          ++record->n_bronze;
          break;
        default:
          break;
      }
      // Swaps one missing level for the real time. With three levels and one result of 50, the
      // total is two missing times plus 50.
      record->total_time += entry.time - kMissingTourneyTime;
    }
  }
  // Sorted at the end, because medals and totals change until the last level has been added.
  std::sort(out.begin(), out.end(), [](const TourneyRecord& a, const TourneyRecord& b) { return a.IsBetter(b); });
}

void CHiscores::SetCurrentUser(TimeRecord& record, float time) {
  Player player = CurrentPlayer();
  record.uuid = player.uuid;
  record.name = std::move(player.name);
  record.time = time;
}

void CHiscores::Changed() {
  // Set before saving: a successful Save clears it, and a failed one leaves it set for the
  // destructor to try again.
  _modified = true;
  // Written at once: the player file, saved in the level flow, already counts the result.
  Save();
}

bool CHiscores::IsPlainXml(const uint8_t* data, std::size_t size) {
  // The signature has to start at the first byte, and the size test keeps the comparison inside
  // short buffers.
  return data != nullptr && size >= 5 && std::memcmp(data, "<?xml", 5) == 0;
}

bool CHiscores::IsPlainXml(zant::IReadData* data) {
  return data != nullptr && IsPlainXml(static_cast<const uint8_t*>(data->GetData()), data->GetSize());
}

zant::read_data_ptr CHiscores::Unscramble(const zant::read_data_ptr& data) const {
  const UserDataCrypt& decrypt = DecryptFunc();
  // Without a key a scrambled file cannot be read: it counts as damaged.
  if (!decrypt || !data || !zant::kernel::fs.IsAlive()) return zant::read_data_ptr();
  const auto* bytes = static_cast<const uint8_t*>(data->GetData());
  const unsigned size = data->GetSize();
  // The scrambler works in place, so it gets a copy and the data that was read stays unchanged.
  zant::core::ref_ptr<zant::core::buffer> copy(new zant::core::buffer(size));
  if (size > 0 && bytes != nullptr) std::memcpy(copy->GetData(), bytes, size);
  decrypt(copy->GetData(), size);
  return zant::kernel::fs->ReadBuffer(copy);
}

bool CHiscores::LoadTimeRecord(const CXmlNode& node, TimeRecord& record, bool& bad_uuid) {
  const char* uuid_text = nullptr;
  const zant::XmlField fields[] = {
      zant::XmlField::Text("name", record.name),
      zant::XmlField::Float("time", record.time),
      zant::XmlField::Chars("uuid", uuid_text),
  };
  node.ReadFields(fields);
  // Reset first, so an entry without a uuid attribute ends up with the nil uuid whatever the
  // record held before.
  record.uuid = boost::uuids::uuid{};
  bad_uuid = uuid_text == nullptr || !ParseUuidText(uuid_text, record.uuid);
  // Only the time decides whether the entry is usable; a bad uuid is reported separately. A NaN
  // compares false with everything and would break the order of a ranked list.
  return std::isfinite(record.time);
}

// Writes the same attributes in the same order as HiscoresTextPrinter::TimeEntry; the two must be
// changed together.
void CHiscores::SaveTimeRecord(CXmlNode& node, const TimeRecord& record) {
  node.SetAttribute("name", record.name);
  node.SetAttributeFloat("time", record.time);
  node.SetAttribute("uuid", UuidToText(record.uuid));
}

bool CHiscores::LoadBlitzRecord(const CXmlNode& node, BlitzRecord& record, bool& bad_uuid) {
  const char* uuid_text = nullptr;
  // Zero stands in for a number the element does not supply.
  int n_wins = 0;
  int score = 0;
  const zant::XmlField fields[] = {
      zant::XmlField::Text("name", record.name),
      zant::XmlField::Int("score", score),
      zant::XmlField::Int("n_wins", n_wins),
      zant::XmlField::Chars("uuid", uuid_text),
  };
  node.ReadFields(fields);
  record.n_wins = n_wins;
  record.score = score;
  record.uuid = boost::uuids::uuid{};
  bad_uuid = uuid_text == nullptr || !ParseUuidText(uuid_text, record.uuid);
  // Whole numbers can always be ranked, so there is no counterpart to the finite-time check.
  return true;
}

// The attribute order matches the blitz part of PrintTo.
void CHiscores::SaveBlitzRecord(CXmlNode& node, const BlitzRecord& record) {
  node.SetAttribute("name", record.name);
  node.SetAttributeInt("score", record.score);
  node.SetAttributeInt("n_wins", record.n_wins);
  node.SetAttribute("uuid", UuidToText(record.uuid));
}

void CHiscores::LocalizeNames(TimeList& list) { LocalizeHiscoresNames(list); }

void CHiscores::LocalizeNames(BlitzList& list) { LocalizeHiscoresNames(list); }

void CHiscores::Load() {
  _adventure.clear();
  _tourney.clear();
  _blitz.clear();
  _extras.clear();
  // Cleared for a table that matches its file; the default branch at the end sets it again.
  _modified = false;

  zant::xml_file_ptr file = ReadHiscoresUserFile(*this);
  const bool from_default = !file;
  if (from_default) file = ReadHiscoresDefaultFile();

  HiscoresReadDamage damage;
  // The root element as a rule; a search of the whole document only for odd files.
  CXmlNode root = file->GetNode("/Hiscores");
  if (!root.IsValid()) root = file->GetNode("//Hiscores");
  const CGameCommonDepot* common = GetCommonDepot();

  // The depot fixes the number of levels before the file is read, so a shorter file leaves free
  // levels. Without a depot the table is empty and the file's entries are skipped.
  _adventure.assign(common ? common->GetLevelCount(GAME_MODE_ADVENTURE) : 0u, TimeRecord());
  ReadHiscoresLevels(root.GetChild("Adventure"), _adventure, damage);

  const CXmlNode tourney = root.GetChild("Tourney");
  if (tourney.IsValid()) {
    ForEachHiscoresChild(tourney, "Level", [&](const CXmlNode& level) {
      // A later element of the same level replaces the earlier one's users.
      TimeList& list = _tourney[level.GetAttributeInt("id", 0)];
      list.clear();
      list.reserve(CountHiscoresChildren(level, "User"));
      ForEachHiscoresChild(level, "User", [&](const CXmlNode& user) {
        TimeRecord record;
        bool bad_uuid = false;
        const bool good = LoadTimeRecord(user, record, bad_uuid);
        if (bad_uuid) ++damage.bad_uuids;
        if (good) {
          list.push_back(std::move(record));
        } else {
          ++damage.bad_times;  // a time that cannot be ranked is dropped
        }
      });
      // Only the default file is sorted. A user file was printed from lists that insertion keeps
      // in order, and its order is taken as it stands. The stable sort keeps document order among
      // equal times.
      if (from_default) {
        std::stable_sort(list.begin(), list.end(),
                         [](const TimeRecord& a, const TimeRecord& b) { return a.time < b.time; });
      }
    });
  } else if (CGameTourneyDepot* depot = GetTourneyDepot()) {
    depot->MakeDefaultHiscores(_tourney);
    // The opponents' names are aliases too, whichever file lacked the lists.
    if (!from_default) {
      for (auto& list : _tourney) LocalizeNames(list.second);
    }
  }

  const CXmlNode blitz = root.GetChild("Blitz");
  // Without this section there are no blitz lists; unlike the tourney, no default opponents are
  // made.
  if (blitz.IsValid()) {
    ForEachHiscoresChild(blitz, "Difficulty", [&](const CXmlNode& difficulty) {
      BlitzList& list = _blitz[difficulty.GetAttributeInt("id", 0)];
      list.clear();
      list.reserve(CountHiscoresChildren(difficulty, "User"));
      ForEachHiscoresChild(difficulty, "User", [&](const CXmlNode& user) {
        BlitzRecord record;
        bool bad_uuid = false;
        LoadBlitzRecord(user, record, bad_uuid);
        if (bad_uuid) ++damage.bad_uuids;
        list.push_back(std::move(record));
      });
      if (from_default) {
        std::stable_sort(list.begin(), list.end(), [](const BlitzRecord& a, const BlitzRecord& b) {
          return HiscoresBlitzAbove(static_cast<uint32_t>(a.n_wins), a.score, static_cast<uint32_t>(b.n_wins), b.score);
        });
      }
    });
  }

  _extras.assign(common ? common->GetLevelCount(GAME_MODE_EXTRAS) : 0u, TimeRecord());
  ReadHiscoresLevels(root.GetChild("Extras"), _extras, damage);

  // Names the file that was really read, so the damage counts below point to the right one.
  const char* source = from_default ? kDefaultFile : _path.c_str();
  if (damage.bad_uuids > 0) {
    zant::log::Warning("CHiscores: %u entries of %s have no readable uuid; they are kept under the nil uuid.",
                       damage.bad_uuids, source);
  }
  if (damage.bad_times > 0) {
    zant::log::Warning("CHiscores: %u entries of %s have a time that is not a finite number; they are left out.",
                       damage.bad_times, source);
  }

  // Names in the shipped file are text keys, while a user file already holds finished names, so
  // this step belongs to the default alone.
  if (from_default) {
    LocalizeNames(_adventure);
    for (auto& list : _tourney) LocalizeNames(list.second);
    for (auto& list : _blitz) LocalizeNames(list.second);
    LocalizeNames(_extras);
    // The localised tables replace whatever was there at the next save.
    _modified = true;
  }
}

void CHiscores::PrintTo(std::string& text) const {
  HiscoresTextPrinter printer(text);
  text += "<?xml version=\"1.0\"?>\n<Hiscores>\n";
  printer.Levels("Adventure", _adventure);
  printer.Open(1, "Tourney");
  // A parent without children is closed by EndOpen itself, so the matching Close further down
  // depends on the same condition.
  printer.EndOpen(!_tourney.empty());
  for (const auto& level_list : _tourney) {
    printer.Open(2, "Level");
    printer.Attribute("id", level_list.first);
    printer.EndOpen(!level_list.second.empty());
    // A level without users is already complete as a childless element; a closing tag here would
    // spoil the XML.
    if (level_list.second.empty()) continue;
    for (const TimeRecord& entry : level_list.second) printer.TimeEntry(3, "User", nullptr, entry);
    printer.Close(2, "Level");
  }
  if (!_tourney.empty()) printer.Close(1, "Tourney");
  printer.Open(1, "Blitz");
  printer.EndOpen(!_blitz.empty());
  for (const auto& difficulty_list : _blitz) {
    printer.Open(2, "Difficulty");
    printer.Attribute("id", difficulty_list.first);
    printer.EndOpen(!difficulty_list.second.empty());
    if (difficulty_list.second.empty()) continue;
    for (const BlitzRecord& entry : difficulty_list.second) {
      printer.Open(3, "User");
      printer.Attribute("name", entry.name);
      printer.Attribute("score", static_cast<int>(entry.score));
      printer.Attribute("n_wins", static_cast<int>(entry.n_wins));
      printer.Attribute("uuid", entry.uuid);
      printer.EndOpen(false);
    }
    printer.Close(2, "Difficulty");
  }
  if (!_blitz.empty()) printer.Close(1, "Blitz");
  printer.Levels("Extras", _extras);
  text += "</Hiscores>\n";
}

std::size_t CHiscores::PrintedSizeGuess() const {
  // About a line of 120 characters per entry.
  std::size_t entries = _adventure.size() + _extras.size();
  // The extra one per list stands for its Level or Difficulty element. Two adventure levels and
  // one tourney list of three users make 6 entries and a guess of 1024. A wrong guess costs memory
  // or a regrowth, never correctness.
  for (const auto& list : _tourney) entries += list.second.size() + 1;
  for (const auto& list : _blitz) entries += list.second.size() + 1;
  return 256 + entries * 128;
}

std::string CHiscores::Print() const {
  std::string text;
  text.reserve(PrintedSizeGuess());
  PrintTo(text);
  return text;
}

bool CHiscores::Save() {
  std::string printed = Print();
  bool written = false;
  if (zant::os::io.IsAlive()) {
    // The text is never empty, as the declaration is always printed. Its own storage is scrambled
    // in place, so no second buffer is needed.
    uint8_t* const data = reinterpret_cast<uint8_t*>(&printed[0]);
    const auto size = static_cast<uint32_t>(printed.size());
    if (_encrypt) {
      const UserDataCrypt& encrypt = EncryptFunc();
      if (encrypt) {
        encrypt(data, size);
      } else if (!_plain_logged) {
        // Set once so that repeated saves do not repeat the message; the tables are still written,
        // as plain text that Load can read.
        _plain_logged = true;
        zant::log::Error("CHiscores: no scramble key; saving the hiscores unscrambled.");
      }
    }
    // The file is replaced in one call after printing and scrambling are finished.
    written = zant::os::io->ReplaceFile(_path.c_str(), data, size);
  }
  if (!written) {
    zant::log::Warning(__LINE__, __FILE__, "Hiscores: can not save \"%s\"", _path.c_str());
    return false;
  }
  // Reached after a successful write alone, so a failure leaves the tables marked as unsaved.
  _modified = false;
  return true;
}
