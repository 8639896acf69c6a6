// content_check: the content set's rules and the game's, over a data folder or a packed
// archive; then the engine and the game's depots over it.
//   content_check --data DIR     the loose content, names with their exact spelling
//   content_check --pak FILE     the archive (names in any case), Video/ loose beside it
// One finding a line, "FILE: RULE: MESSAGE"; files nobody names are listed after them.
// Exit status 0 with no finding, 1 with findings, 2 when the check could not run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "ContentCheck.h"
#include "EngineWalk.h"
#include "GameContentCheck.h"
#include "ZpakCommands.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: content_check --data DIR | --pak FILE\n"
               "  prints one finding a line (FILE: RULE: MESSAGE); exit 0 clean, 1 findings, 2 could not run\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) return Usage();
  const std::string mode = argv[1], target = argv[2];
  std::error_code error;
  std::string root;
  std::string unpacked;
  if (mode == "--data") {
    if (!fs::is_regular_file(fs::path(target) / "Settings/graphics.xml", error)) return Usage();
    root = target;
  } else if (mode == "--pak") {
    if (!fs::is_regular_file(target, error)) return Usage();
    char pattern[] = "/tmp/content_check-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    unpacked = pattern;
    std::ostringstream out, err;
    if (zant::zpak::RunZpak({"extract", target, unpacked}, out, err) != 0) {
      fs::remove_all(unpacked, error);
      return Usage();
    }
    root = unpacked;
  } else {
    return Usage();
  }

  zant::content::FolderSource source(root, !unpacked.empty());
  zant::content::ScriptNames scripts;
  // The layout pages of the programs over this content: the gallery's, its game page's.
  scripts.layouts = {"Settings/Scenes/Gallery/gallery.xml", "Settings/Scenes/Gallery/game.xml"};
  // The game program's splash and start-up.
  scripts.layouts.push_back("Settings/Scenes/Splash/splash.xml");
  // The intro and outro, which the common dialogs load on demand.
  scripts.layouts.push_back("Settings/Scenes/Common/intro_dialog.xml");
  scripts.layouts.push_back("Settings/Scenes/Common/outro_dialog.xml");
  // The dialogs every scene shares.
  scripts.layouts.push_back("Settings/Scenes/Common/common_dialogs.xml");
  zant::content::ContentCheck check(source, scripts);
  std::vector<zant::content::Finding> findings = check.Run();
  const std::vector<zant::content::Finding> game = zant::content::CheckGameContent(source);
  findings.insert(findings.end(), game.begin(), game.end());
  for (const zant::content::Finding& finding : findings) std::printf("%s\n", finding.Line().c_str());
  // Video is read from disk, never from the archive: it must lie beside it.
  int loose_missing = 0;
  if (!unpacked.empty())
    for (const std::string& file : source.Files())
      if (fs::path(file).extension() == ".ogv") {
        const fs::path beside = fs::path(target).parent_path() / "Video" / fs::path(file).filename();
        if (!fs::is_regular_file(beside, error)) {
          std::printf("%s: video-loose: not beside the archive as %s\n", file.c_str(), beside.c_str());
          ++loose_missing;
        }
      }
  // Then through the engine: every resource asked for, the log left clean.
  std::vector<std::string> log_lines;
  std::vector<zant::content::Finding> played;
  std::string why;
  const bool walked = zant::content::WalkThroughEngine(target, check.Found(), log_lines, played, why, [] {
    zant::content::CreateEveryGameDepot();
    zant::content::BuildEveryGameDialog();
  });
  for (const zant::content::Finding& finding : played) std::printf("%s\n", finding.Line().c_str());
  for (const std::string& line : log_lines) std::printf("(engine): engine-log: %s\n", line.c_str());
  if (!walked) std::printf("(engine): engine-log: the engine stopped: %s\n", why.c_str());
  for (const std::string& file : check.Unnamed()) std::printf("unnamed: %s\n", file.c_str());
  if (!unpacked.empty()) fs::remove_all(unpacked, error);
  return findings.empty() && played.empty() && loose_missing == 0 && log_lines.empty() && walked ? 0 : 1;
}
