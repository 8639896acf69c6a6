/*
 * Turns a command line into a printed, step-by-step run of one particle emitter. RunZparticles
 * parses the arguments, reads the whole file into memory and passes the bytes to
 * RunZparticlesOnBytes, which opens them in a new library, finds and loads the emitter, then
 * advances it until it ends or the step limit is reached. The run is printed on out, while errors,
 * usage and library warnings go to err, so the printed course stays free of them. The emitter id
 * is the only link to the loaded data once the file is closed.
 */
#include "ZparticlesCommand.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/particles/IParticleLibrary.h"

namespace zant::zparticles {

namespace {

using platform::IParticleLibrary;
using platform::ParticleEmitterId;
using platform::ParticleFileId;

constexpr const char* kUsage =
    "usage: zparticles FILE [--emitter NAME] [--seed N] [--step-ms 16] [--steps 100] [--loop 0|1|2]"
    " [--interrupt-at STEP] [--prewarm]\n";
constexpr uint32_t kMaxSteps = 1000000;
constexpr double kMaxStepMs = 60000.0;
constexpr int kMaxFolderDepth = 16;

// Answers the empty optional itself, so the parser can report a problem and leave in one return
// statement.
std::optional<ZparticlesOptions> Malformed(std::ostream& err, const std::string& why) {
  err << "zparticles: " << why << "\n" << kUsage;
  return std::nullopt;
}

// Numbers are read in the "C" locale whatever the user's locale says, and must be
// consumed whole.
template <typename T>
bool ReadNumber(const std::string& text, T& value) {
  // Extraction would skip leading blanks and accept a sign, and for an unsigned type it would wrap
  // "-1" to a huge value, so both are refused beforehand.
  if (text.empty() || text[0] == '-' || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) {
    return false;
  }
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in >> value;
  // Overflow and non-numbers set the fail bit. Text left over, as in "12x", shows up as a next
  // character that is not the end. The fail bit is tested first because peeking at the end can set
  // it too.
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// The %g form drops trailing zeros: 16.0 prints as "16" and 0.5 as "0.5".
std::string FormatMs(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", ms);
  return text;
}

// Emitter paths in document order: an emitter before the folders that follow it, a
// folder's contents where the folder stands.
void CollectEmitters(const IParticleLibrary& library, ParticleFileId file, const std::string& folder, int depth,
                     std::vector<std::string>& paths) {
  // The root is depth 0, so folders nested up to 16 deep are listed and anything deeper is left
  // out without a message. This bounds the recursion whatever the file holds.
  if (depth > kMaxFolderDepth) return;
  for (const platform::ParticleFolderItem& item : library.ListFolder(file, folder)) {
    const std::string path = folder.empty() ? item.name : folder + "/" + item.name;
    if (item.is_emitter) {
      paths.push_back(path);
    } else {
      CollectEmitters(library, file, path, depth + 1, paths);
    }
  }
}

std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path of the emitter the user asked for: a path as given, a bare name searched in
// document order, nothing asked for the first emitter. Empty when there is none.
std::string FindEmitter(const IParticleLibrary& library, ParticleFileId file, const std::string& wanted) {
  // A path with a slash is not looked up here; if it names nothing, LoadEmitter's zero id reports
  // it.
  if (wanted.find('/') != std::string::npos) return wanted;
  std::vector<std::string> paths;
  CollectEmitters(library, file, "", 0, paths);
  for (const std::string& path : paths) {
    // A bare "fire" matches "smoke/fire" as well as a top-level "fire"; with several matches the
    // first in document order wins.
    if (wanted.empty() || LastComponent(path) == wanted) return path;
  }
  return std::string();
}

}  // namespace

std::optional<ZparticlesOptions> ParseZparticlesOptions(const std::vector<std::string>& args, std::ostream& err) {
  ZparticlesOptions options;
  bool have_file = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--prewarm") {
      options.prewarm = true;
      continue;
    }
    const bool takes_value = arg == "--emitter" || arg == "--seed" || arg == "--step-ms" || arg == "--steps" ||
                             arg == "--loop" || arg == "--interrupt-at";
    if (takes_value) {
      if (i + 1 >= args.size()) return Malformed(err, arg + " needs a value");
      // The next argument is taken as the value whatever it looks like, so "--emitter --prewarm"
      // asks for an emitter of that name. A repeated option overwrites the earlier value.
      const std::string& value = args[++i];
      bool good = true;
      if (arg == "--emitter") {
        good = !value.empty();
        options.emitter = value;
      } else if (arg == "--seed") {
        good = ReadNumber(value, options.seed);
      } else if (arg == "--step-ms") {
        // Zero is refused because such a step would never advance the emitter.
        good = ReadNumber(value, options.step_ms) && std::isfinite(options.step_ms) && options.step_ms > 0.0 &&
               options.step_ms <= kMaxStepMs;
      } else if (arg == "--steps") {
        good = ReadNumber(value, options.steps) && options.steps >= 1 && options.steps <= kMaxSteps;
      } else if (arg == "--loop") {
        int mode = -1;
        good = ReadNumber(value, mode) && mode >= 0 && mode <= 2;
        options.loop_mode = mode;
      } else {
        uint32_t step = 0;
        // Step 0 is allowed and interrupts before the first update. A step beyond the step limit
        // is accepted too, but the run stops before reaching it.
        good = ReadNumber(value, step) && step <= kMaxSteps;
        options.interrupt_at = step;
      }
      // The branches above may already have stored a bad value; that does no harm because the
      // options are dropped here.
      if (!good) return Malformed(err, "bad value '" + value + "' for " + arg);
      continue;
    }
    // A lone "-" is not an option; it falls through and is taken as the file name.
    if (arg.size() > 1 && arg[0] == '-') return Malformed(err, "unknown option " + arg);
    if (have_file) return Malformed(err, "more than one file: " + arg);
    if (arg.empty()) return Malformed(err, "an empty file name");
    options.file = arg;
    have_file = true;
  }
  if (!have_file) return Malformed(err, "no emitter file given");
  return options;
}

int RunZparticlesOnBytes(const ZparticlesOptions& options, const std::string& bytes, std::ostream& out,
                         std::ostream& err) {
  std::unique_ptr<IParticleLibrary> library = platform::CreateParticleLibrary();
  // Installed before the file is opened so that warnings raised while opening reach err as well.
  library->SetWarningSink([&err](const std::string& warning) { err << "zparticles: warning: " << warning << "\n"; });
  library->SetSeed(options.seed);

  ParticleFileId file = 0;
  if (library->OpenFile(bytes.data(), bytes.size(), file) != platform::ParticleOpenResult::Ok) {
    err << "zparticles: " << options.file << ": " << library->LastOpenError() << "\n";
    return 1;
  }
  const std::string path = FindEmitter(*library, file, options.emitter);
  // An empty path means the search found nothing, so it becomes id 0 without asking the library
  // and shares the error branch below.
  const ParticleEmitterId emitter = path.empty() ? 0 : library->LoadEmitter(file, path);
  library->CloseAllFiles();
  if (emitter == 0) {
    if (options.emitter.empty()) {
      err << "zparticles: " << options.file << ": no emitter in the file\n";
    } else {
      err << "zparticles: " << options.file << ": no emitter '" << options.emitter << "'\n";
    }
    return 1;
  }

  // Set before the restart, so the run begins in the requested mode; when unset, the mode loaded
  // with the emitter stays.
  if (options.loop_mode) library->SetLoopMode(emitter, *options.loop_mode);
  library->Restart(emitter);
  if (options.prewarm) library->GoToPrewarmed(emitter);

  const bool interpolation = library->Interpolation(emitter);
  const double fixed_step = library->StepMs(emitter);
  out << "emitter " << path << ": duration " << FormatMs(library->DurationMs(emitter)) << " ms, step "
      << FormatMs(fixed_step) << " ms" << (interpolation ? "" : " (whole steps only)") << ", loop mode "
      << library->LoopMode(emitter) << ", seed " << options.seed << "\n";

  // Without interpolation only whole steps go to the library, one at most per call, as
  // the engine passes them; what is carried never exceeds one step.
  double carried = 0.0;
  // Starts true so that step 0 prints the state before any update; a limit of 100 steps therefore
  // prints up to 101 lines.
  bool running = true;
  uint32_t step = 0;
  for (;; ++step) {
    // Comes before the update of the same number, so the update of that step already runs
    // interrupted.
    if (options.interrupt_at && *options.interrupt_at == step) library->SetInterrupt(emitter, true);
    if (step > 0) {
      double advance = options.step_ms;
      if (!interpolation) {
        // With 16 ms steps and a fixed step of 40, the carry goes 16, 32, 48; the third call
        // advances 40 and keeps 8. With 100 ms steps it advances 40 and the remaining 60 is cut to
        // 40, so the printed time can run ahead of the emitter's own.
        carried += options.step_ms;
        advance = 0.0;
        if (carried >= fixed_step) {
          advance = fixed_step;
          carried = std::min(carried - fixed_step, fixed_step);
        }
      }
      // When no whole step is due the library is not called, and running keeps its last answer for
      // the printed line.
      if (advance > 0.0) running = library->Update(emitter, advance);
    }
    out << "step " << step << " time " << FormatMs(step * options.step_ms) << " ms living "
        << library->LivingCount(emitter) << (running ? " running" : " ended") << "\n";
    // Breaking here rather than in the loop header keeps step at the last printed number, which
    // the summary below uses.
    if (!running || step == options.steps) break;
  }
  if (running) {
    out << "not ended after " << step << " steps (" << FormatMs(step * options.step_ms) << " ms)\n";
  } else {
    out << "ended at step " << step << " (" << FormatMs(step * options.step_ms) << " ms)\n";
  }
  return 0;
}

int RunZparticles(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::optional<ZparticlesOptions> options = ParseZparticlesOptions(args, err);
  if (!options) return 2;
  std::error_code error;
  // The error_code overload reports a missing path as false instead of throwing, and a folder is
  // refused before any stream is opened on it.
  if (!std::filesystem::is_regular_file(options->file, error)) {
    err << "zparticles: cannot read " << options->file << "\n";
    return 1;
  }
  std::ifstream in(options->file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    err << "zparticles: cannot read " << options->file << "\n";
    return 1;
  }
  return RunZparticlesOnBytes(*options, bytes, out, err);
}

}  // namespace zant::zparticles
