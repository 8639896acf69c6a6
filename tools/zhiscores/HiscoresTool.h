// The commands of zhiscores over a save folder's hiscores.xml: the real hiscores object made
// as the game makes it (the content's scramble key; the content's encrypt flag unless one
// is given), listed, and given one result as a named player. The tables are saved as the
// game saves them at exit: when something changed them. Call on the started engine; the
// log's problems are the caller's to print.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include <boost/uuid/uuid.hpp>

class CHiscores;

namespace zant::hiscorestool {

enum class HiscoresMode { adventure, extras, tourney, blitz };

// One result to enter: LEVEL TIME for the time modes, DIFFICULTY N_WINS SCORE for blitz.
struct HiscoresAdd {
  HiscoresMode mode = HiscoresMode::adventure;
  int level = 0;  // the level, or the blitz difficulty
  float time = 0;
  int n_wins = 0;
  int score = 0;
  boost::uuids::uuid uuid{};
  std::string name;
};

struct HiscoresToolOptions {
  std::string folder;           // where hiscores.xml lives, with its trailing '/'
  std::optional<bool> encrypt;  // unset: the content's encrypt_user_data
};

// show when add is empty; otherwise the add (saying whether it changed the tables), then
// the tables as show prints them. Answers 0: what went wrong is in the log.
int RunHiscores(const HiscoresToolOptions& options, const std::optional<HiscoresAdd>& add, std::ostream& out);

// One line per entry: adventure and extras levels in order ("(empty)" without a holder),
// then each tourney level's and blitz difficulty's list with places from 1.
void PrintHiscores(const CHiscores& hiscores, std::ostream& out);

// Strict command-line readers: a whole decimal int (sign allowed), a finite decimal number
// with a dot ("C" locale), a mode word.
std::optional<int> ParseHiscoresInt(const std::string& text);
std::optional<float> ParseHiscoresTime(const std::string& text);
std::optional<HiscoresMode> ParseHiscoresMode(const std::string& text);

}  // namespace zant::hiscorestool
