// zhiscores: lists a save folder's hiscores.xml as the game loads it, or enters one result
// as a named player through the game's own add, on the whole engine headless over the
// content (the default file's names need its languages). Ends with every problem the log
// was told of. Exit status 0 when clean, 1 after a problem in the log (a damaged file, a
// failed save) or a fatal stop, 2 on bad arguments or when the engine could not start.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "CallerPath.h"
#include "HeadlessEngine.h"
#include "HiscoresTool.h"
#include "core/crush_exception.h"
#include "user/uuid_text.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zhiscores (--data DIR | --pak FILE) --save DIR [--encrypt 0|1] COMMAND ...\n"
               "  show                 every entry of DIR/hiscores.xml as the game loads it\n"
               "  add adventure|extras|tourney LEVEL TIME --player UUID NAME\n"
               "  add blitz DIFFICULTY N_WINS SCORE --player UUID NAME\n"
               "                       one result entered as that player, then the entries as show prints them\n"
               "  The tables are saved as the game saves them: when something changed them, scrambled when\n"
               "  --encrypt (default: the content's encrypt_user_data) says so.\n");
  return 2;
}

// add MODE NUMBERS... --player UUID NAME
bool ParseAdd(const std::vector<std::string>& args, zant::hiscorestool::HiscoresAdd& add) {
  using namespace zant::hiscorestool;
  if (args.size() < 2) return false;
  const std::optional<HiscoresMode> mode = ParseHiscoresMode(args[1]);
  if (!mode) return false;
  add.mode = *mode;
  const size_t numbers = add.mode == HiscoresMode::blitz ? 3 : 2;
  if (args.size() != 2 + numbers + 3 || args[2 + numbers] != "--player") return false;
  const std::optional<int> level = ParseHiscoresInt(args[2]);
  if (!level) return false;
  add.level = *level;
  if (add.mode == HiscoresMode::blitz) {
    const std::optional<int> n_wins = ParseHiscoresInt(args[3]);
    const std::optional<int> score = ParseHiscoresInt(args[4]);
    if (!n_wins || !score) return false;
    add.n_wins = *n_wins;
    add.score = *score;
  } else {
    const std::optional<float> time = ParseHiscoresTime(args[3]);
    if (!time) return false;
    add.time = *time;
  }
  if (!ParseUuidText(args[3 + numbers], add.uuid)) return false;
  add.name = args[4 + numbers];
  return !add.name.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string source;
  zant::hiscorestool::HiscoresToolOptions options;
  size_t at = 0;
  while (at + 1 < args.size() && args[at].rfind("--", 0) == 0) {
    const std::string& name = args[at];
    const std::string& value = args[at + 1];
    if ((name == "--data" || name == "--pak") && source.empty()) {
      source = zant::tools::FromCallerFolder(value);
    } else if (name == "--save" && options.folder.empty()) {
      options.folder = zant::tools::FromCallerFolder(value);
      if (options.folder.empty()) return Usage();
    } else if (name == "--encrypt" && !options.encrypt && (value == "0" || value == "1")) {
      options.encrypt = value == "1";
    } else {
      return Usage();
    }
    at += 2;
  }
  args.erase(args.begin(), args.begin() + static_cast<long>(at));
  if (source.empty() || options.folder.empty() || args.empty()) return Usage();

  std::optional<zant::hiscorestool::HiscoresAdd> add;
  if (args[0] == "add") {
    add.emplace();
    if (!ParseAdd(args, *add)) return Usage();
  } else if (args[0] != "show" || args.size() != 1) {
    return Usage();
  }
  std::error_code fs_error;
  if (!std::filesystem::is_directory(options.folder, fs_error)) {
    std::fprintf(stderr, "zhiscores: '%s' is not a folder\n", options.folder.c_str());
    return 2;
  }
  if (options.folder.back() != '/') options.folder += '/';

  zant::gamedata::HeadlessEngine engine("zhiscores");
  std::string error;
  const int status = engine.Run(
      source,
      [&] {
        try {
          return zant::hiscorestool::RunHiscores(options, add, std::cout);
        } catch (const zant::core::crush_exception& crash) {
          std::cout << "fatal: " << crash.what() << "\n";
          return 1;
        }
      },
      error);
  if (status == 2 && !error.empty()) {
    std::fprintf(stderr, "zhiscores: %s\n", error.c_str());
    return 2;
  }
  const std::vector<std::string> problems = engine.Problems();
  std::cout << problems.size() << " problems in the log\n";
  for (const std::string& line : problems) std::cout << "  " << line << "\n";
  return problems.empty() ? status : 1;
}
