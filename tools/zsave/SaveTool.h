// The commands of zsave over players' files: a new player's file, a copy read and written
// back as the game does, a dump of every value with its offset, a check of many files, and
// the scrambler both ways. The content the kernel serves gives the ball lists, the scramble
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

private:
  struct Game;
  std::unique_ptr<Game> MakeGame() const;
  // The file's bytes with a plain signature, or an error text.
  bool OpenFile(const std::string& path, std::vector<uint8_t>& body, bool& scrambled, std::string& error);
  // Reads body into game; the error text on failure.
  static bool Read(const std::vector<uint8_t>& body, Game& game, std::string& error, size_t& left);
  int Write(Game& game, const std::string& out_path, std::ostream& out);

  std::string _balls_xml;
  bool _encrypt = false;
  std::optional<UserDataScrambleKey> _key;
  std::unique_ptr<CUserProfiles> _store;
};

// A strict whole number 0..max from the command line; nothing otherwise.
std::optional<int> ParseCount(const std::string& text, int max);

}  // namespace zant::savetool
