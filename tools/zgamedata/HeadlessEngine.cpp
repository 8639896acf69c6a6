#include "HeadlessEngine.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "EngineDesc.h"
#include "EngineRun.h"
#include "ListingLog.h"
#include "ProgramDesc.h"
#include "kernel/KernelFactory.h"
#include "systems/IMagic.h"
#include "systems/engine.h"

namespace zant::gamedata {

namespace {

// The frame loop's measures of how late this machine wakes it: not the content's.
bool MachineLine(const std::string& line) {
  return line.rfind("Warning: Sleep slack measured ", 0) == 0 || line.rfind("Debug: Sleep slack: ", 0) == 0;
}

}  // namespace

HeadlessEngine::HeadlessEngine(const char* program) : _program(program) {}

HeadlessEngine::~HeadlessEngine() {
  std::error_code ignored;
  if (!_home.empty()) std::filesystem::remove_all(_home, ignored);
}

int HeadlessEngine::Run(const std::string& source_text, const std::function<int()>& body, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path source = source_text;
  std::error_code fs_error;
  const bool is_archive = fs::is_regular_file(source, fs_error);
  const fs::path folder = is_archive ? source.parent_path() : source;
  if (!is_archive && !fs::is_directory(source, fs_error)) {
    error = "'" + source_text + "' is neither a folder nor an archive";
    return 2;
  }
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    error = "cannot enter '" + folder.string() + "'";
    return 2;
  }
  // The save folder the store insists on goes to a temporary folder, not the user's.
  std::string pattern = "/tmp/" + _program + "-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder";
    return 2;
  }
  _home = pattern;
  setenv("XDG_DATA_HOME", _home.c_str(), 1);
  setenv("ZANT_NO_MESSAGE_BOX", "1", 1);

  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  factory.create_empty_log = &tools::CreateListingLog;
  kernel_impl::SetKernelFactory(factory);

  EngineDesc desc;
  tools::FillProgramDesc(desc);
  desc.title = _program;
  desc.backend = Backend::Headless;
  desc.driven_audio = true;  // sounds load and decode without a sound card
  desc.log.enabled = false;
  desc.store.mode = 1;
  desc.store.store_folder_in_work = _program;
  desc.pak.use_pak = is_archive;
  desc.pak.pak_name = is_archive ? source.filename().string() : std::string();
  desc.pak.folder_mode = 2;  // the folder entered above stays current
  desc.loop.show_debug_info = false;

  bool started = false;
  // The log goes with the engine: its lines are taken however the body ends.
  const auto keep_lines = [this] {
    if (tools::ListingLog::Instance()) _lines = tools::ListingLog::Instance()->Lines();
  };
  const int status = tools::RunOnEngine(desc, _program.c_str(), [&] {
    started = true;
    try {
      // The game opens its particle files during its initialisation, not the engine.
      engine::magic->LoadFiles(engine::magic->OpenScript("Settings/particles.xml"));
      const int result = body();
      keep_lines();
      return result;
    } catch (...) {
      keep_lines();
      throw;
    }
  });
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  if (!started) {
    // RunOnEngine has said why on stderr.
    error = "the engine did not start";
    return 2;
  }
  return status;
}

std::vector<std::string> HeadlessEngine::Problems() const {
  std::vector<std::string> problems;
  for (const std::string& line : _lines)
    if (!MachineLine(line)) problems.push_back(line);
  return problems;
}

}  // namespace zant::gamedata
