// The whole engine, headless, over a data folder or an archive, for the commands that play
// what the game plays (explode, play): every resource script loaded, the particle files of
// Settings/particles.xml opened, sounds decoded by the driven mixer, a temporary save
// folder, and a log that keeps its error, warning and debug lines for the command to end
// with. One run per object.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zant::gamedata {

class HeadlessEngine {
public:
  // program names the run in the log's title and the temporary folder.
  explicit HeadlessEngine(const char* program);
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  // Enters source's folder, starts the engine, runs body and shuts the engine down.
  // Answers body's status, 1 when the body failed (logged), or 2 with error set when
  // source is neither a folder nor an archive or the engine did not start.
  int Run(const std::string& source, const std::function<int()>& body, std::string& error);

  // The log's problems since the start, without the lines that speak of the machine.
  std::vector<std::string> Problems() const;

private:
  std::string _program;
  std::string _home;
  std::vector<std::string> _lines;
};

}  // namespace zant::gamedata
