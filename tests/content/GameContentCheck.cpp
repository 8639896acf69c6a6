#include "GameContentCheck.h"

#include <pugixml.hpp>

#include <cstring>
#include <map>

#include "GameContentRules.h"
#include "GameDataCommands.h"
#include "controls/game_controls.h"
#include "core/crush_exception.h"
#include "core/failure.h"
#include "gui/CGuiDialog.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_mode.h"
#include "scenes/game/gamefield/game_field.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/resource_value_names.h"
#include "xml/CXmlFile.h"

namespace zant::content {

namespace {

const char* const kSettingsFile = "Settings/Scenes/Game/game_settings.xml";

// The dialogs of the game's layouts: the file and the element each is built from.
struct GameDialogRow {
  const char* file;
  const char* xpath;
};
const GameDialogRow kGameDialogRows[] = {
    {"Settings/Scenes/Splash/splash.xml", "/Splash/SplashDialog"},
    {"Settings/Scenes/Splash/splash.xml", "/Splash/InitDialog"},
    // Their controls only: the pictures, the fader and the script are the intro dialog's.
    {"Settings/Scenes/Common/intro_dialog.xml", "/Dialogs/IntroDialog"},
    {"Settings/Scenes/Common/outro_dialog.xml", "/Dialogs/OutroDialog"},
    // The shared dialogs, every tagged node kept: both branches of the trophies switch build.
    {"Settings/Scenes/Common/common_dialogs.xml", "/Dialogs/GameTopPanel"},
    {"Settings/Scenes/Common/common_dialogs.xml", "/Dialogs/PauseDialog"},
    {"Settings/Scenes/Common/common_dialogs.xml", "/Dialogs/HelpDialog"},
    {"Settings/Scenes/Common/common_dialogs.xml", "/Dialogs/InfoHintDialog"},
    {"Settings/Scenes/Common/common_dialogs.xml", "/Dialogs/CityHintDialog"},
    {"Settings/Scenes/Common/common_dialogs.xml", "/Dialogs/TrophyHintDialog"},
    {"Settings/Scenes/Common/common_dialogs.xml", "/Dialogs/GameModeHintDialog"},
    {"Settings/Scenes/Common/common_dialogs.xml", "/Dialogs/TutorialHintDialog"},
    {"Settings/Scenes/Common/common_dialogs.xml", "/Dialogs/TutorialVideoHintDialog"},
};

void QuietDebugLine(const char*) {}

// The game files the rules open, each parsed once; a broken one is one finding.
class GameFiles {
public:
  GameFiles(const ContentSource& source, std::vector<Finding>& findings) : _source(source), _findings(findings) {}

  CXmlNode Root(const std::string& path) {
    const auto known = _roots.find(path);
    if (known != _roots.end()) return known->second ? known->second->GetNode("*") : CXmlNode();
    xml_file_ptr& document = _roots[path];
    bool exact = false;
    std::string bytes;
    // Only the exact spelling: the archive's case-blind retry must never be what finds it.
    if (!_source.Exists(path, exact) || !exact || !_source.Read(path, bytes)) return CXmlNode();
    bytes.resize(std::strlen(bytes.c_str()));  // the engine parses up to the first NUL
    pugi::xml_document check;
    const pugi::xml_parse_result parsed = check.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
      _findings.push_back(
          {path, "xml",
           std::string("does not parse: ") + parsed.description() + " at byte " + std::to_string(parsed.offset)});
      return CXmlNode();
    }
    // Shipped content that does not parse is the engine's crash; never this check's.
    const core::debug_output previous = core::SetDebugOutput(&QuietDebugLine);
    try {
      document = new CXmlFile(bytes, true);
    } catch (const core::crush_exception& crash) {
      _findings.push_back({path, "xml", std::string("does not parse: ") + crash.what()});
    }
    core::SetDebugOutput(previous);
    return document ? document->GetNode("*") : CXmlNode();
  }

private:
  const ContentSource& _source;
  std::vector<Finding>& _findings;
  std::map<std::string, xml_file_ptr> _roots;
};

// A problem that starts with a content file's path concerns that file.
Finding FindingOf(const std::string& rule, const std::string& problem) {
  const size_t colon = problem.find(": ");
  if (colon != std::string::npos && colon > 4 && problem.compare(colon - 4, 4, ".xml") == 0 &&
      problem.find(' ') > colon)
    return {problem.substr(0, colon), rule, problem.substr(colon + 2)};
  return {kSettingsFile, rule, problem};
}

void CreateChipsDepotRow() { CreateChipsDepot(); }
void DestroyChipsDepotRow() { DestroyChipsDepot(); }
void CreateBonusDepotRow() { CreateBonusDepot(); }
void DestroyBonusDepotRow() { DestroyBonusDepot(); }
// The field's class-wide settings, read from Common as the game reads them at start;
// they stay until the next read, so there is nothing to destroy.
void LoadFieldSettingsRow() {
  const xml_file_ptr settings(new CXmlFile(kSettingsFile, false));
  CGameField::LoadSettings(settings->GetNode("GameSettings").GetChild("Common"));
}
void KeepFieldSettingsRow() {}
void CreateFieldBallsDepotRow() { CreateFieldBallsDepot(kFieldBallsFile); }
void DestroyFieldBallsDepotRow() { DestroyFieldBallsDepot(); }
void CreateFieldTilesDepotRow() { CreateFieldTilesDepot(kFieldTilesFile); }
void DestroyFieldTilesDepotRow() { DestroyFieldTilesDepot(); }
void CreateFieldLocksDepotRow() { CreateFieldLocksDepot(kFieldLocksFile); }
void DestroyFieldLocksDepotRow() { DestroyFieldLocksDepot(); }
void CreateFieldFreezesDepotRow() { CreateFieldFreezesDepot(kFieldFreezesFile); }
void DestroyFieldFreezesDepotRow() { DestroyFieldFreezesDepot(); }
void CreateSettingsDepotsRow() { gamedata::CreateSettingsDepots(); }
void CreateEpochsDepotRow() { CreateEpochsDepot(kEpochsFile); }
void DestroyEpochsDepotRow() { DestroyEpochsDepot(); }
void DestroySettingsDepotsRow() { gamedata::DestroySettingsDepots(); }

}  // namespace

std::vector<Finding> CheckGameContent(const ContentSource& source) {
  std::vector<Finding> findings;
  GameFiles files(source, findings);
  bool exact = false;
  if (!source.Exists(kSettingsFile, exact) || !exact) {
    findings.push_back({kSettingsFile, "file-name", "the game settings do not exist with this spelling"});
    return findings;
  }
  const CXmlNode settings = files.Root(kSettingsFile);
  if (!settings.IsValid()) return findings;
  const gamedata::LevelOpener open = [&files](const std::string& path) { return files.Root(path); };
  for (const gamedata::GameContentRule& rule : gamedata::GameContentRules()) {
    std::vector<std::string> problems;
    rule.check(settings, open, problems);
    for (const std::string& problem : problems) findings.push_back(FindingOf(rule.name, problem));
  }
  return findings;
}

const std::vector<GameDepotCreator>& GameDepotCreators() {
  static const std::vector<GameDepotCreator> creators = {
      {"settings depots", &CreateSettingsDepotsRow, &DestroySettingsDepotsRow},
      {"field balls depot", &CreateFieldBallsDepotRow, &DestroyFieldBallsDepotRow},
      {"field tiles depot", &CreateFieldTilesDepotRow, &DestroyFieldTilesDepotRow},
      {"field locks depot", &CreateFieldLocksDepotRow, &DestroyFieldLocksDepotRow},
      {"field freezes depot", &CreateFieldFreezesDepotRow, &DestroyFieldFreezesDepotRow},
      {"chips depot", &CreateChipsDepotRow, &DestroyChipsDepotRow},
      {"bonus depot", &CreateBonusDepotRow, &DestroyBonusDepotRow},
      {"field settings", &LoadFieldSettingsRow, &KeepFieldSettingsRow},
      {"epochs depot", &CreateEpochsDepotRow, &DestroyEpochsDepotRow},
  };
  return creators;
}

void CreateEveryGameDepot() {
  const std::vector<GameDepotCreator>& creators = GameDepotCreators();
  for (const GameDepotCreator& creator : creators) creator.create();
  // Every level the settings list, with the depots above present as in the game.
  const xml_file_ptr settings(new CXmlFile(kSettingsFile, false));
  std::vector<std::string> levels = gamedata::ListedLevelFiles(settings->GetNode("GameSettings"));
  levels.push_back(kEmptyLevelFile);
  for (const std::string& level : levels) {
    const xml_file_ptr document(new CXmlFile(level.c_str(), false));
    CreateLevelDepot(document->GetNode("Level"));
    DestroyLevelDepot();
  }
  for (auto it = creators.rbegin(); it != creators.rend(); ++it) it->destroy();
}

void BuildEveryGameDialog() {
  // The layouts use the game's own control types too (the intro's click area).
  RegisterGameControls(*engine::controls.Get());
  // The player's record publishes its resources as game values, and the top panel's
  // counters bind to them: the walk has no player, so it stands the values in.
  for (const char* name : kResourceValueNames)
    if (*name != '\0' && !engine::values->FindValue(name)) engine::values->CreateValue(name, core::variant(0));
  for (const GameDialogRow& row : kGameDialogRows) {
    const xml_file_ptr layout(new CXmlFile(row.file, false));
    const CXmlNode element = layout->GetNode(row.xpath);
    if (element.IsValid()) std::make_shared<CGuiDialog>(element, nullptr, AWidget::Closed);
  }
}

}  // namespace zant::content
