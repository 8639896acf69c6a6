/*
 * Prepares the process for a kernel, starts it and cleans up after it. Start settles the working
 * folder, the temporary home and the log factory before it calls CreateKernel. Problems then reads
 * the shared ListingLog instance. The destructor takes back the kernel and the temporary folder,
 * but the working folder and the environment variables stay changed.
 */
#include "HeadlessToolKernel.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "EngineDesc.h"
#include "ListingLog.h"
#include "core/crush_exception.h"
#include "kernel/Kernel.h"
#include "kernel/KernelFactory.h"

namespace zant::tools {

HeadlessToolKernel::HeadlessToolKernel(const char* program) : _program(program) {}

// The kernel goes first, while its temporary folder still exists. _home is empty unless mkdtemp
// succeeded, so an earlier failure leaves nothing to remove.
HeadlessToolKernel::~HeadlessToolKernel() {
  if (_started) DestroyKernel();
  std::error_code ignored;
  if (!_home.empty()) std::filesystem::remove_all(_home, ignored);
}

bool HeadlessToolKernel::Start(const std::string& source_text, std::string& error) {
  const std::filesystem::path source = source_text;
  std::error_code fs_error;
  // For "data/a.pak" the folder is "data" and the archive name "a.pak". A bare "a.pak" has an
  // empty parent, so the chdir below is skipped.
  const bool is_archive = std::filesystem::is_regular_file(source, fs_error);
  const std::filesystem::path folder = is_archive ? source.parent_path() : source;
  if (!is_archive && !std::filesystem::is_directory(source, fs_error)) {
    error = "'" + source_text + "' is neither a folder nor an archive";
    return false;
  }
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    error = "cannot enter '" + folder.string() + "'";
    return false;
  }

  // The save folder the store insists on goes to a temporary folder, not the user's.
  std::string pattern = "/tmp/" + _program + "-XXXXXX";
  // mkdtemp replaces the X's inside pattern itself, so the string names the real folder only after
  // this call.
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder";
    return false;
  }
  _home = pattern;
  setenv("XDG_DATA_HOME", _home.c_str(), 1);
  setenv("ZANT_NO_MESSAGE_BOX", "1", 1);

  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  factory.create_empty_log = &CreateListingLog;
  kernel_impl::SetKernelFactory(factory);

  EngineDesc desc;
  desc.backend = Backend::Headless;
  desc.title = _program;
  desc.log.enabled = false;
  desc.store.mode = 1;
  desc.store.store_folder_in_work = _program;
  desc.pak.use_pak = is_archive;
  desc.pak.pak_name = is_archive ? source.filename().string() : std::string();
  desc.pak.folder_mode = 2;  // the folder entered above stays current

  // Set before CreateKernel so that the destructor also calls DestroyKernel when the creation
  // threw halfway.
  _started = true;
  try {
    CreateKernel(desc);
  } catch (const core::crush_exception& crash) {
    error = crash.what();
    return false;
  }
  // What the headless kernel says of itself (no sound device, ...) is not the content's.
  _start_up_lines = ListingLog::Instance()->Lines().size();
  return true;
}

// With 3 start-up lines and 5 lines in all, the last 2 are returned. If CreateKernel threw, the
// count is still 0 and nothing is held back.
std::vector<std::string> HeadlessToolKernel::Problems() const {
  if (!_started || !ListingLog::Instance()) return {};
  const std::vector<std::string>& lines = ListingLog::Instance()->Lines();
  if (lines.size() < _start_up_lines) return {};
  return std::vector<std::string>(lines.begin() + static_cast<long>(_start_up_lines), lines.end());
}

}  // namespace zant::tools
