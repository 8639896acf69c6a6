// zsave: makes, copies, dumps, checks and (un)scrambles players' files as the game reads and
// writes them, on the headless kernel over the content. Ends with every problem the log was
// told of. Exit status 0 when clean, 1 for a refused file or a problem in the log, 2 on bad
// arguments or when the tool could not start.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "CallerPath.h"
#include "HeadlessToolKernel.h"
#include "SaveTool.h"
#include "core/crush_exception.h"

namespace {

// Returns the bad-arguments status itself, so a caller can print the help and leave with one
// return statement.
int Usage() {
  std::fprintf(stderr,
               "usage: zsave (--data DIR | --pak FILE) [--balls N --bonus-balls M] [--key HEX --tail HEX] COMMAND ...\n"
               "  new OUT              the file a new player starts from, written as the game saves\n"
               "  copy IN OUT          IN read as the game reads it, then written as the game saves\n"
               "  dump FILE            every value with its offset in the file and its name\n"
               "  check FILE ...       FILE: ok, or FILE: and why it does not read\n"
               "  scramble IN OUT      a plain file scrambled with the key\n"
               "  unscramble IN OUT    a scrambled file made plain\n"
               "  --balls/--bonus-balls replace game_balls.xml's list lengths, --key/--tail the settings' key\n");
  return 2;
}

// The command's operands, each path made absolute before the kernel changes folder.
bool Operands(const std::vector<std::string>& args, size_t count, bool at_least, std::vector<std::string>& paths) {
  // args[0] is the command, so "copy a b" has size 3 and two operands. args must not be empty, or
  // the unsigned subtraction would wrap to a huge count; main refuses an empty list before it
  // calls this.
  if (args.size() - 1 < count || (!at_least && args.size() - 1 != count)) return false;
  for (size_t i = 1; i < args.size(); ++i) paths.push_back(zant::tools::FromCallerFolder(args[i]));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string source;
  std::string key_text, tail_text;
  zant::savetool::SaveToolOptions options;
  size_t at = 0;
  // Options come in pairs ahead of the command: with "--data d --balls 60 new out", at goes 0, 2,
  // 4 and stops on "new". An option left as the last word without a value also ends the loop; it
  // is then taken for the command, matches none and gets the usage text.
  while (at + 1 < args.size() && args[at].rfind("--", 0) == 0) {
    const std::string& name = args[at];
    const std::string& value = args[at + 1];
    // Both options fill the same string, so once it is set, a repeat or the other of the two falls
    // through to the final else and is refused.
    if ((name == "--data" || name == "--pak") && source.empty()) {
      source = zant::tools::FromCallerFolder(value);
    } else if (name == "--balls" && !options.balls) {
      // The test is on the optional, not on the number in it, so a count of 0 would not be
      // mistaken for a failed parse.
      if (!(options.balls = zant::savetool::ParseCount(value, 1000))) return Usage();
    } else if (name == "--bonus-balls" && !options.bonus_balls) {
      if (!(options.bonus_balls = zant::savetool::ParseCount(value, 1000))) return Usage();
    } else if (name == "--key" && key_text.empty()) {
      key_text = value;
    } else if (name == "--tail" && tail_text.empty()) {
      tail_text = value;
    } else {
      return Usage();
    }
    at += 2;
  }
  args.erase(args.begin(), args.begin() + static_cast<long>(at));
  if (source.empty() || args.empty()) return Usage();
  if (options.balls.has_value() != options.bonus_balls.has_value()) return Usage();
  if (key_text.empty() != tail_text.empty()) return Usage();
  // Parsed only after the loop because the two halves may come in either order.
  if (!key_text.empty() && !(options.key = ParseUserDataScrambleKey(key_text, tail_text))) return Usage();

  const std::string command = args[0];
  std::vector<std::string> paths;
  bool fits = false;
  if (command == "new")
    fits = Operands(args, 1, false, paths);
  else if (command == "copy" || command == "scramble" || command == "unscramble")
    fits = Operands(args, 2, false, paths);
  else if (command == "dump")
    fits = Operands(args, 1, false, paths);
  else if (command == "check")
    fits = Operands(args, 1, true, paths);
  // An unknown command leaves fits false, so it ends here just like a wrong number of operands,
  // before the kernel is started.
  if (!fits) return Usage();

  // Declared outside the try block so that its log can still be read after a crash has unwound the
  // tool.
  zant::tools::HeadlessToolKernel kernel("zsave");
  std::string error;
  if (!kernel.Start(source, error)) {
    std::fprintf(stderr, "zsave: %s\n", error.c_str());
    return 2;
  }
  int status = 0;
  try {
    // The final else below serves both scramble and unscramble; no other command can reach it,
    // since fits has already ruled out unknown names.
    zant::savetool::SaveTool tool(options);
    if (command == "new")
      status = tool.New(paths[0], std::cout);
    else if (command == "copy")
      status = tool.Copy(paths[0], paths[1], std::cout);
    else if (command == "dump")
      status = tool.Dump(paths[0], std::cout);
    else if (command == "check")
      status = tool.Check(paths, std::cout);
    else
      status = tool.Scramble(paths[0], paths[1], command == "scramble", std::cout);
  } catch (const zant::core::crush_exception& crash) {
    // Control then carries on to the log listing, so the problems that led up to the crash are
    // still printed.
    std::cout << "fatal: " << crash.what() << "\n";
    status = 1;
  }
  const std::vector<std::string> problems = kernel.Problems();
  std::cout << problems.size() << " problems in the log\n";
  for (const std::string& line : problems) std::cout << "  " << line << "\n";
  // A logged problem overrides even a command that returned 0; with an empty log the command's own
  // status passes through.
  return problems.empty() ? status : 1;
}
