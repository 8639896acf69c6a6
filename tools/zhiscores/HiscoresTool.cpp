/*
 * Runs one zhiscores command against a live CHiscores object and supplies the strict parsers its
 * command line is read with. RunHiscores publishes the scramble settings, creates the settings
 * depots and, for an add, installs the player; only then does it construct the hiscores, which
 * rely on all three. The scopes are locals declared before the hiscores, so reverse destruction
 * takes the hiscores down first, while player and depots are still in place. The player passes
 * through one global, so two adds must not overlap.
 */
#include "HiscoresTool.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "GameDataCommands.h"
#include "core/variant.h"
#include "scenes/game/depots/depot_providers.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/hiscores.h"
#include "user/uuid_text.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::hiscorestool {
namespace {

const char* const kHiscoresToolGameConfig = "Settings/game_cfg.xml";

// The player an add enters results as; the hiscores ask for "the current player" by a plain
// function.
CHiscores::Player g_hiscores_tool_player;
CHiscores::Player HiscoresToolPlayer() { return g_hiscores_tool_player; }

// What the game's start-up publishes of its settings before it makes the hiscores: the
// scramble key as text values, read strictly where it is used; answers encrypt_user_data.
bool PublishHiscoresSettings() {
  const xml_file_ptr config(new CXmlFile(kHiscoresToolGameConfig, false));
  const CXmlNode game = config->GetNode("/Config/Game");
  // Without a live value registry nothing is published, but the encrypt flag below is still
  // answered.
  if (engine::values.IsAlive()) {
    engine::values->CreateValue("user_data_scramble_key",
                                core::variant(game.GetAttribute("user_data_scramble_key", "")));
    engine::values->CreateValue("user_data_scramble_tail",
                                core::variant(game.GetAttribute("user_data_scramble_tail", "")));
  }
  // A missing node answers false, so an unreadable config means plain tables unless the caller's
  // own option says otherwise.
  return game.IsValid() && game.GetAttributeBool("encrypt_user_data", false);
}

void PrintTimeEntry(const CHiscores::TimeRecord& record, std::ostream& out) {
  char time[64];
  std::snprintf(time, sizeof time, "%f", static_cast<double>(record.time));
  out << record.name << " " << time << " " << UuidToText(record.uuid) << "\n";
}

// The index in the table is the level, shown from 1. A level without a holder still gets its line,
// so the numbering has no gaps.
void PrintLevels(const char* mode, const CHiscores::TimeList& table, std::ostream& out) {
  for (size_t i = 0; i < table.size(); ++i) {
    out << mode << " " << i + 1 << ": ";
    if (table[i].name.empty())
      out << "(empty)\n";
    else
      PrintTimeEntry(table[i], out);
  }
}

// Reads only the fields that belong to the mode: time for the first three, n_wins and score for
// blitz. It reports nothing back, so RunHiscores finds out by itself whether the tables changed.
void AddResult(CHiscores& hiscores, const HiscoresAdd& add) {
  switch (add.mode) {
    case HiscoresMode::adventure:
      hiscores.AddAdventureResult(add.level, add.time);
      break;
    case HiscoresMode::extras:
      hiscores.AddExtrasResult(add.level, add.time);
      break;
    case HiscoresMode::tourney:
      hiscores.AddTourneyResult(add.level, add.time);
      break;
    case HiscoresMode::blitz:
      hiscores.AddBlitzResult(add.level, add.n_wins, add.score);
      break;
  }
}

// Puts the tool's player in as the hiscores' current player for its lifetime.
class HiscoresToolPlayerScope {
public:
  // The player is stored before the source is installed, so the callback can't answer a stale one.
  explicit HiscoresToolPlayerScope(const HiscoresAdd& add) {
    g_hiscores_tool_player = {add.uuid, add.name};
    CHiscores::SetPlayerSource(&HiscoresToolPlayer);
  }
  // Undone in reverse: the source is withdrawn before the player it reads is cleared.
  ~HiscoresToolPlayerScope() {
    CHiscores::SetPlayerSource(nullptr);
    g_hiscores_tool_player = {};
  }
  // A copy's destructor would withdraw the source while the first scope still needs it.
  HiscoresToolPlayerScope(const HiscoresToolPlayerScope&) = delete;
  HiscoresToolPlayerScope& operator=(const HiscoresToolPlayerScope&) = delete;
};

// The game's settings depots for the hiscores' level counts and tourney lists, for the
// run of one command.
class HiscoresToolDepots {
public:
  HiscoresToolDepots() { gamedata::CreateSettingsDepots(); }
  ~HiscoresToolDepots() { gamedata::DestroySettingsDepots(); }
  // A copy would destroy the depots a second time.
  HiscoresToolDepots(const HiscoresToolDepots&) = delete;
  HiscoresToolDepots& operator=(const HiscoresToolDepots&) = delete;
};

}  // namespace

void PrintHiscores(const CHiscores& hiscores, std::ostream& out) {
  PrintLevels("adventure", hiscores.GetAdventureTable(), out);
  PrintLevels("extras", hiscores.GetExtrasTable(), out);
  // Here the map's key is printed as it stands and only the place counts from 1, so "tourney 3 1:"
  // is the best-placed entry under key 3. A key with an empty list prints nothing.
  for (const auto& [level, list] : hiscores.GetTourneyTable())
    for (size_t i = 0; i < list.size(); ++i) {
      out << "tourney " << level << " " << i + 1 << ": ";
      PrintTimeEntry(list[i], out);
    }
  for (const auto& [difficulty, list] : hiscores.GetBlitzTable())
    for (size_t i = 0; i < list.size(); ++i) {
      const CHiscores::BlitzRecord& record = list[i];
      out << "blitz " << difficulty << " " << i + 1 << ": " << record.name << " " << record.n_wins << " "
          << record.score << " " << UuidToText(record.uuid) << "\n";
    }
}

int RunHiscores(const HiscoresToolOptions& options, const std::optional<HiscoresAdd>& add, std::ostream& out) {
  const bool configured_encrypt = PublishHiscoresSettings();
  // An option that was given wins even when it is false; the content's flag only fills in for an
  // unset one.
  const bool encrypt = options.encrypt.value_or(configured_encrypt);
  const HiscoresToolDepots depots;
  std::unique_ptr<HiscoresToolPlayerScope> player;
  if (add) player = std::make_unique<HiscoresToolPlayerScope>(*add);
  // Empty scramble functions: the scrambler with the content's key, as the game makes it.
  CHiscores hiscores(encrypt, UserDataCrypt(), UserDataCrypt(), options.folder);
  if (add) {
    // The add gives no result, so the printed tables are compared before and after. Whatever
    // leaves that text unchanged is reported as not entered.
    const std::string before = hiscores.Print();
    AddResult(hiscores, *add);
    out << (hiscores.Print() == before ? "not entered: the tables are as they were\n" : "entered\n");
  }
  PrintHiscores(hiscores, out);
  return 0;
}

std::optional<int> ParseHiscoresInt(const std::string& text) {
  const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // Ten digits are enough for any 32-bit int and keep strtoll far from overflow. "-2147483648"
  // just fits; "9999999999" passes here and falls to the range check below; eleven digits are
  // refused even when they are leading zeros.
  if (text.size() == digits || text.size() > digits + 10 ||
      text.find_first_not_of("0123456789", digits) != std::string::npos)
    return std::nullopt;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<float> ParseHiscoresTime(const std::string& text) {
  // The character list shuts out what strtod would otherwise take: leading spaces, "inf", "nan"
  // and hexadecimal.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double number = std::strtod(text.c_str(), &end);
  // The end pointer catches text that is only partly a number: "1e" stops after the 1 and is
  // refused, while "1e5" gives 100000. The 1e9 limit applies to either sign and is checked before
  // narrowing to float.
  if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(number) || std::fabs(number) > 1e9)
    return std::nullopt;
  return static_cast<float>(number);
}

std::optional<HiscoresMode> ParseHiscoresMode(const std::string& text) {
  if (text == "adventure") return HiscoresMode::adventure;
  if (text == "extras") return HiscoresMode::extras;
  if (text == "tourney") return HiscoresMode::tourney;
  if (text == "blitz") return HiscoresMode::blitz;
  return std::nullopt;
}

}  // namespace zant::hiscorestool
