// zgamedata play: a level played headless by the chips field driver, as a designer tries one.
#include <ostream>

#include "ChipsFieldDriver.h"
#include "GameDataCommands.h"
#include "LevelBoard.h"
#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/gamefield/game_field.h"
#include "xml/CXmlFile.h"

namespace zant::gamedata {

namespace {

// Frame limit handed to each wait for rest, so a board that never settles ends the command with
// status 1.
constexpr int kRestFrames = 10000;

void PrintBoard(ChipsFieldDriver& driver, std::ostream& out) { out << PrintBoardGrid(driver.BoardData()); }

// Needs the depots to exist already, and destroys its driver on return, before the caller takes
// them down.
int PlayOnDepots(const std::string& file, unsigned seed, int moves, std::ostream& out) {
  const xml_file_ptr document(new CXmlFile());
  if (!document->Load(file.c_str())) {
    out << file << ": refused: the file is missing, empty or does not parse\n";
    return 1;
  }
  const CXmlNode level = document->GetNode("Level");
  // Seeds the shared generator before the driver is built and the level loaded, so draws made from
  // it during loading follow the seed too.
  core::SeedRandom(seed);
  ChipsFieldDriver driver(seed);
  std::string reason;
  if (!driver.Load(level, true, reason)) {
    out << file << ": refused: " << reason << "\n";
    return 1;
  }
  // The board must settle before the first print and the first pick; a failure here counts as move
  // 0.
  if (!driver.StepUntilRest(ChipsFieldDriver::kFrame, kRestFrames)) {
    out << "no rest after move 0\n";
    return 1;
  }
  out << "loaded moves=" << driver.Chips().GetMoveCount() << "\n";
  PrintBoard(driver, out);
  int played = 0;
  int status = 0;
  while (played < moves) {
    int a = -1;
    int b = -1;
    // Running out of moves ends the play early but leaves the status at 0.
    if (!driver.PickMove(a, b)) {
      out << "no moves\n";
      break;
    }
    out << "move " << a << " " << b << "\n";
    // Counted before the swap, so a failing move is included: if the third one fails, the output
    // says "no rest after move 3" and then "played 3".
    ++played;
    // A refused swap skips the wait and is reported in the same way as a board that doesn't
    // settle.
    if (!driver.Swap(a, b) || !driver.StepUntilRest(ChipsFieldDriver::kFrame, kRestFrames)) {
      out << "no rest after move " << played << "\n";
      status = 1;
      break;
    }
  }
  // Printed after a failed move as well, so the output shows the board it stopped on.
  out << "played " << played << " frames=" << driver.Frames() << " moves=" << driver.Chips().GetMoveCount() << "\n";
  PrintBoard(driver, out);
  return status;
}

}  // namespace

int PlayLevel(const std::string& file, unsigned seed, int moves, std::ostream& out) {
  // Every depot the field reads, as the game creates them, for the command's lifetime.
  struct GameDepots {
    GameDepots() {
      CreateSettingsDepots();
      CreateChipsDepot();
      CreateFieldBallsDepot(kFieldBallsFile);
      CreateFieldTilesDepot(kFieldTilesFile);
      CreateFieldLocksDepot(kFieldLocksFile);
      CreateFieldFreezesDepot(kFieldFreezesFile);
      const xml_file_ptr settings(new CXmlFile("Settings/Scenes/Game/game_settings.xml", false));
      CGameField::LoadSettings(settings->GetNode("GameSettings").GetChild("Common"));
    }
    // Takes the depots down in the reverse order of their creation, after the level depot, which
    // the constructor doesn't create. As a destructor it also runs when an exception unwinds
    // through PlayLevel.
    ~GameDepots() {
      DestroyLevelDepot();
      DestroyFieldFreezesDepot();
      DestroyFieldLocksDepot();
      DestroyFieldTilesDepot();
      DestroyFieldBallsDepot();
      DestroyChipsDepot();
      DestroySettingsDepots();
    }
  } depots;
  // The result is computed before depots is destroyed, so the whole play happens while they exist.
  return PlayOnDepots(file, seed, moves, out);
}

}  // namespace zant::gamedata
