// zgamedata: prints what the game's rules read of the content: a mode's levels, a blitz
// difficulty, the tourney with its default hiscores, one level as a board; and turns a
// level board into level XML. Ends with every problem the log was told of. Exit status 0
// when clean, 1 after a problem or a refused level, 2 on bad arguments or when the tool
// could not start.
// explode plays one explosion of the field's list on the whole engine, headless.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "EpochsCommand.h"
#include "ExplodeCommand.h"
#include "GameDataCommands.h"
#include "HeadlessEngine.h"
#include "HeadlessToolKernel.h"
#include "core/crush_exception.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zgamedata (--data DIR | --pak FILE) COMMAND ...\n"
               "  levels MODE          each level of mode 1 adventure, 2 tourney, 3 blitz, 4 extras, with its file\n"
               "  blitz D              difficulty D (1 easy, 2 normal, 3 hard): times, time rates, super mode, cups\n"
               "  tourney --seed N     the tourney levels and the default hiscores the seed makes\n"
               "  level FILE           a level's geometry and cells as a board, or why it is refused\n"
               "  epochs               the shop's epochs, their constructions and resource strings as the game\n"
               "                       loads them, and every breach of their content rules\n"
               "  make-level BOARD     the level XML of a board file (no --data needed)\n"
               "  explode ALIAS [--scale S] [--delay D]\n"
               "                       one explosion at the screen's centre, frame by frame at 60 fps, until it\n"
               "                       ends (a sprite or emitter alias; S the emitter's zoom, D seconds of wait)\n"
               "  play LEVEL --seed N --moves M\n"
               "                       a level loaded fresh, seed N (at least 1), up to M moves picked at random\n"
               "                       and played to rest on the whole engine; the board before and after\n");
  return 2;
}

// A whole non-negative number, or -1.
long Number(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::strtol(text.c_str(), nullptr, 10);
}

// Ends a command that ran on the whole engine: the log's problems, status 1 when there were any.
int EndWithProblems(int status, const std::vector<std::string>& problems) {
  std::cout << problems.size() << " problems in the log\n";
  for (const std::string& line : problems) std::cout << "  " << line << "\n";
  return problems.empty() ? status : 1;
}

// A finite decimal number ("C" locale; no hex, nan or inf), into value.
bool FiniteNumber(const std::string& text, float& value) {
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(number) || std::fabs(number) > 1e9) return false;
  value = static_cast<float>(number);
  return true;
}

// explode ALIAS [--scale S] [--delay D], each option at most once.
bool ParseExplode(const std::vector<std::string>& args, zant::gamedata::ExplodeRequest& request) {
  if (args.size() < 2) return false;
  request.alias = args[1];
  bool scale_seen = false, delay_seen = false;
  for (size_t i = 2; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return false;
    if (args[i] == "--scale" && !scale_seen) {
      scale_seen = true;
      if (!FiniteNumber(args[i + 1], request.scale)) return false;
    } else if (args[i] == "--delay" && !delay_seen) {
      delay_seen = true;
      if (!FiniteNumber(args[i + 1], request.delay) || request.delay < 0.0f) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Plays the explosion on the whole engine and ends with the log's problems.
int Explode(const std::string& source, const zant::gamedata::ExplodeRequest& request) {
  zant::gamedata::HeadlessEngine engine("zgamedata");
  std::string error;
  int status = engine.Run(
      source, [&] { return zant::gamedata::PrintExplosion(request, std::cout); }, error);
  if (!error.empty()) {
    std::fprintf(stderr, "zgamedata: %s\n", error.c_str());
    return 2;
  }
  std::vector<std::string> problems;
  for (const std::string& line : engine.Problems())
    if (line != zant::gamedata::UnknownEmitterLine(request.alias)) problems.push_back(line);
  return EndWithProblems(status, problems);
}

// play LEVEL --seed N --moves M, on the whole engine.
int Play(const std::string& source, const std::vector<std::string>& args) {
  if (args.size() != 6 || args[2] != "--seed" || args[4] != "--moves" || source.empty()) return Usage();
  const long seed = Number(args[3]);
  const long moves = Number(args[5]);
  if (seed < 1 || moves < 0) return Usage();
  zant::gamedata::HeadlessEngine engine("zgamedata");
  std::string error;
  const int status = engine.Run(
      source,
      [&] {
        return zant::gamedata::PlayLevel(args[1], static_cast<unsigned>(seed), static_cast<int>(moves), std::cout);
      },
      error);
  if (!error.empty()) {
    std::fprintf(stderr, "zgamedata: %s\n", error.c_str());
    return 2;
  }
  return EndWithProblems(status, engine.Problems());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string source;
  if (args.size() >= 2 && (args[0] == "--data" || args[0] == "--pak")) {
    source = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage();
  const std::string command = args[0];

  if (command == "make-level") {
    if (args.size() != 2) return Usage();
    return zant::gamedata::MakeLevel(args[1], std::cout, std::cerr);
  }
  if (command == "explode") {
    zant::gamedata::ExplodeRequest request;
    if (source.empty() || !ParseExplode(args, request)) return Usage();
    return Explode(source, request);
  }
  if (command == "play") return Play(source, args);
  long number = -1;
  if (command == "levels" || command == "blitz") {
    if (args.size() != 2 || (number = Number(args[1])) < 0) return Usage();
  } else if (command == "tourney") {
    if (args.size() != 3 || args[1] != "--seed" || (number = Number(args[2])) < 0) return Usage();
  } else if (command == "level") {
    if (args.size() != 2) return Usage();
  } else if (command == "epochs") {
    if (args.size() != 1) return Usage();
  } else {
    return Usage();
  }
  if (source.empty()) return Usage();

  zant::tools::HeadlessToolKernel kernel("zgamedata");
  std::string error;
  if (!kernel.Start(source, error)) {
    std::fprintf(stderr, "zgamedata: %s\n", error.c_str());
    return 2;
  }
  int status = 0;
  try {
    zant::gamedata::CreateSettingsDepots();
    if (command == "levels")
      status = zant::gamedata::PrintLevels(static_cast<int>(number), std::cout);
    else if (command == "blitz")
      status = zant::gamedata::PrintBlitz(static_cast<unsigned>(number), std::cout);
    else if (command == "tourney")
      status = zant::gamedata::PrintTourney(static_cast<unsigned>(number), std::cout);
    else if (command == "epochs")
      status = zant::gamedata::PrintEpochs(std::cout);
    else
      status = zant::gamedata::PrintLevel(args[1], std::cout);
  } catch (const zant::core::crush_exception& crash) {
    std::cout << "fatal: " << crash.what() << "\n";
    status = 1;
  }
  zant::gamedata::DestroySettingsDepots();
  const std::vector<std::string> problems = kernel.Problems();
  std::cout << problems.size() << " problems in the log\n";
  for (const std::string& line : problems) std::cout << "  " << line << "\n";
  return problems.empty() ? status : 1;
}
