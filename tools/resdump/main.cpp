// resdump: loads resource scripts into the engine's caches over a data folder or an
// archive, on the headless kernel, and prints what the caches hold, then every problem
// the log was told of. Exit status 0 when the log stayed clean, 1 when it did not, 2 when
// the tool could not run.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ListingLog.h"
#include "core/crush_exception.h"
#include "kernel/Kernel.h"
#include "kernel/KernelFactory.h"
#include "kernel/audio/impl/AudioFactory.h"
#include "kernel/input/impl/InputFactory.h"
#include "kernel/window/impl/DisplayFactory.h"
#include "platform/Backends.h"
#include "ResourceDump.h"

namespace {

using namespace zant;

int Usage() {
  std::fprintf(stderr,
               "usage: resdump <data folder | archive.pak> <script> [<script> ...]\n"
               "  Loads each script (e.g. settings/graphics.xml) into the texture, render-state, sprite,\n"
               "  font and locale caches and prints what they hold, then the log's problems.\n");
  return 2;
}

// The save folder the store insists on goes to a temporary folder, not the user's.
class TemporaryHome {
public:
  TemporaryHome() {
    char pattern[] = "/tmp/resdump-XXXXXX";
    if (mkdtemp(pattern)) _path = pattern;
    if (!_path.empty()) setenv("XDG_DATA_HOME", _path.c_str(), 1);
  }
  ~TemporaryHome() {
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  bool Made() const { return !_path.empty(); }

private:
  std::string _path;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::filesystem::path source = argv[1];
  const std::vector<std::string> scripts(argv + 2, argv + argc);

  std::error_code error;
  const bool is_archive = std::filesystem::is_regular_file(source, error);
  const std::filesystem::path folder = is_archive ? source.parent_path() : source;
  if (!is_archive && !std::filesystem::is_directory(source, error)) {
    std::fprintf(stderr, "resdump: '%s' is neither a folder nor an archive\n", argv[1]);
    return 2;
  }
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "resdump: cannot enter '%s'\n", folder.c_str());
    return 2;
  }

  TemporaryHome home;
  if (!home.Made()) {
    std::fprintf(stderr, "resdump: cannot make a temporary folder\n");
    return 2;
  }
  setenv("ZANT_NO_MESSAGE_BOX", "1", 1);

  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  factory.create_empty_log = &resdump::CreateListingLog;
  kernel_impl::SetKernelFactory(factory);
  kernel_impl::SetDisplayFactory([] { return platform::CreateDisplay(platform::Backend::Headless); });
  kernel_impl::SetAudioFactory([] { return platform::CreateAudio(platform::Backend::Headless); });
  kernel_impl::SetInputFactory([] { return platform::CreateInput(platform::Backend::Headless); });

  EngineDesc desc;
  desc.title = "resdump";
  desc.log.enabled = false;
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "resdump";
  desc.pak.use_pak = is_archive;
  desc.pak.pak_name = is_archive ? source.filename().string() : std::string();
  desc.pak.folder_mode = 2;  // the folder entered above stays current

  int status = 0;
  try {
    CreateKernel(desc);
    // What the headless kernel says of itself (no sound device, ...) is not the content's.
    const size_t start_up_lines = resdump::ListingLog::Instance()->Lines().size();
    resdump::DumpResources(scripts, std::cout);
    const std::vector<std::string>& lines = resdump::ListingLog::Instance()->Lines();
    const std::vector<std::string> problems(lines.begin() + static_cast<long>(start_up_lines), lines.end());
    std::cout << problems.size() << " problems in the log\n";
    for (const std::string& line : problems) std::cout << "  " << line << "\n";
    status = problems.empty() ? 0 : 1;
  } catch (const core::crush_exception& crash) {
    std::fprintf(stderr, "resdump: %s\n", crash.what());
    status = 2;
  }
  DestroyKernel();
  return status;
}
