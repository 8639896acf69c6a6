/*
 * Runs a caller's function inside a headless engine started over a folder or an archive. It first
 * checks the source, then changes the process's current folder, environment and kernel factory,
 * all of which the engine must find in place when it starts. The log lines added while the
 * function runs are copied out before the engine shuts down. The factory is reset and the
 * temporary folder removed afterwards, but the current folder and the environment stay changed.
 */
#include "WholeEngineRun.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "EngineDesc.h"
#include "EngineRun.h"
#include "ListingLog.h"
#include "ProgramDesc.h"
#include "kernel/KernelFactory.h"

namespace zant::gamedata {

int RunOnWholeEngine(const char* program, const std::string& source_text, const std::function<int()>& body,
                     std::vector<std::string>& problems, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code fs_error;
  // Made absolute before the folder changes; it also gives a bare archive name a parent folder to
  // enter.
  const fs::path source = fs::absolute(source_text, fs_error);
  const bool archive = fs::is_regular_file(source, fs_error);
  if (!archive && !fs::is_directory(source, fs_error)) {
    error = "'" + source_text + "' is neither a folder nor an archive";
    return -1;
  }
  const fs::path folder = archive ? source.parent_path() : source;
  if (chdir(folder.c_str()) != 0) {
    error = "cannot enter '" + folder.string() + "'";
    return -1;
  }
  // The save folder the store insists on goes to a temporary folder, not the user's.
  std::string home = std::string("/tmp/") + program + "-XXXXXX";
  // Replaces the X's in home with the name of the folder it creates, so home is the real path from
  // here on.
  if (!mkdtemp(home.data())) {
    error = "cannot make a temporary folder";
    return -1;
  }
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  setenv("ZANT_NO_MESSAGE_BOX", "1", 1);
  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  // The engine then logs into a list that can be read back below.
  factory.create_empty_log = &tools::CreateListingLog;
  kernel_impl::SetKernelFactory(factory);

  EngineDesc desc;
  tools::FillProgramDesc(desc);
  desc.title = program;
  desc.backend = Backend::Headless;
  desc.driven_audio = true;  // sounds load and play without a sound card
  desc.log.enabled = false;
  desc.store.mode = 1;
  desc.store.store_folder_in_work = program;
  desc.pak.use_pak = archive;
  // The file name is enough, as the archive's folder is now the current one.
  desc.pak.pak_name = archive ? source.filename().string() : std::string();
  desc.pak.folder_mode = 2;
  desc.loop.show_debug_info = false;

  const int status = tools::RunOnEngine(desc, program, [&]() {
    // What the engine says of itself while it starts is not the content's.
    const size_t start = tools::ListingLog::Instance() ? tools::ListingLog::Instance()->Lines().size() : 0;
    int result = 1;
    try {
      result = body();
    } catch (...) {
      // Saves the lines before passing the exception on, so a failed body still reports its
      // problems.
      if (tools::ListingLog::Instance()) {
        const std::vector<std::string>& lines = tools::ListingLog::Instance()->Lines();
        problems.assign(lines.begin() + static_cast<long>(start), lines.end());
      }
      throw;
    }
    if (tools::ListingLog::Instance()) {
      const std::vector<std::string>& lines = tools::ListingLog::Instance()->Lines();
      // Keeps only the lines past the starting count: with 12 lines at the start and 15 now, the
      // last 3 are copied.
      problems.assign(lines.begin() + static_cast<long>(start), lines.end());
    }
    return result;
  });
  // Later kernels in this process get the default log again.
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  fs::remove_all(home, fs_error);
  return status;
}

}  // namespace zant::gamedata
