// The commands of zsave over players' files: a new player's file, a copy read and written
// back as the game does, a dump of every value with its offset (of a profile list: its
// current name and profiles), a check of many files, the scrambler both ways, and a save
// folder opened as the game's start-up opens it. The content the kernel serves gives the ball lists, the scramble
// key and whether saves are scrambled; the options override the lists and the key. Each
// command answers 0 when clean and 1 for a refused file; the log's problems are the
// caller's to print.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "user/user_data_scrambler.h"

class CUserProfiles;

namespace zant::savetool {

struct SaveToolOptions {
  // Both set or neither: that many balls and bonus balls instead of game_balls.xml's.
  std::optional<int> balls;
  std::optional<int> bonus_balls;
  // Set: this key instead of the settings'.
  std::optional<UserDataScrambleKey> key;
};

class SaveTool {
public:
  // Reads the settings and the ball lists; call after the kernel started.
  explicit SaveTool(const SaveToolOptions& options);
  ~SaveTool();
  SaveTool(const SaveTool&) = delete;
  SaveTool& operator=(const SaveTool&) = delete;

  int New(const std::string& out_path, std::ostream& out);
  int Copy(const std::string& in_path, const std::string& out_path, std::ostream& out);
  int Dump(const std::string& path, std::ostream& out);
  int Check(const std::vector<std::string>& paths, std::ostream& out);
  // scramble: IN must be a plain player's file; unscramble: a scrambled one.
  int Scramble(const std::string& in_path, const std::string& out_path, bool scramble, std::ostream& out);
  // The folder as the save folder of the game's start-up: stale temporary files deleted, a
  // damaged list kept aside and rebuilt, the current player's data loaded; then the list
  // as dump prints it, and the current player's data saved `resaves` times.
  int Folder(const std::string& folder, int resaves, std::ostream& out);

  // Whether the file's bytes (plain) are a profile list: the signature, then the header.
  static bool IsProfileList(const std::vector<uint8_t>& body);

private:
  struct Game;
  std::unique_ptr<Game> MakeGame() const;
  // The file's bytes with a plain signature, or an error text.
  bool OpenFile(const std::string& path, std::vector<uint8_t>& body, bool& scrambled, std::string& error);
  // Reads body into game; the error text on failure.
  static bool Read(const std::vector<uint8_t>& body, Game& game, std::string& error, size_t& left);
  int Write(Game& game, const std::string& out_path, std::ostream& out);
  // The list's current name and profiles; the error text on failure.
  static bool ReadList(const std::vector<uint8_t>& body, std::string& current, std::string& error, std::ostream* out);

  std::string _balls_xml;
  bool _encrypt = false;
  std::optional<UserDataScrambleKey> _key;
  std::unique_ptr<CUserProfiles> _store;
};

// A strict whole number 0..max from the command line; nothing otherwise.
std::optional<int> ParseCount(const std::string& text, int max);

}  // namespace zant::savetool
