// content_fuzz_walk: one run of the engine walk over a (damaged) copy of the content, for
// the content fuzz test, which starts it once per seed because the engine starts only once
// a process. Usage: content_fuzz_walk COPY ORIGINAL [--inventory-out FILE | --inventory FILE]
//   COPY      the data folder to walk
//   ORIGINAL  the shipped data folder, whose resources are the ones asked for (a program
//             asks for the names it knows, whatever a damaged script still defines)
//   --inventory-out FILE  also writes what the check of ORIGINAL found into FILE
//   --inventory FILE      takes that from FILE instead of checking ORIGINAL again: it is
//                         the same for every seed, and the check is a third of a run
// After the walk, 60 frames of the gallery's first page run on the same engine.
// Prints one record a line: "line: TEXT" for each log line the walk answers, "opened: FILE"
// for each file of COPY the run opened, "stopped: TEXT" when a fatal error ended it,
// "exception: TEXT" for any other exception, then "end". Exit 0 when it got that far.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentCheck.h"
#include "EngineWalk.h"
#include "Gallery.h"
#include "InventoryFile.h"

namespace {

// Watches every folder of the copy for opened files: the files the run reads, which the
// test needs to know to tell a damage nobody read from one read without a word.
class OpenedFiles {
public:
  explicit OpenedFiles(const std::string& root) : _fd(inotify_init1(IN_NONBLOCK)) {
    namespace fs = std::filesystem;
    if (_fd < 0) return;
    Watch(root, "");
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
      if (it->is_directory(error)) Watch(it->path().string(), fs::relative(it->path(), root, error).generic_string());
  }
  ~OpenedFiles() {
    if (_fd >= 0) close(_fd);
  }
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  std::set<std::string> Collect() {
    std::set<std::string> opened;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t got = _fd < 0 ? -1 : read(_fd, buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const auto folder = _folders.find(event->wd);
        if (event->len > 0 && !(event->mask & IN_ISDIR) && folder != _folders.end())
          opened.insert(folder->second.empty() ? event->name : folder->second + "/" + event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opened;
  }

private:
  void Watch(const std::string& path, const std::string& relative) {
    const int wd = inotify_add_watch(_fd, path.c_str(), IN_OPEN);
    if (wd >= 0) _folders[wd] = relative;
  }

  int _fd;
  std::map<int, std::string> _folders;
};

// One record a line: the texts are log lines and messages, so a newline inside one
// would split it.
void Print(const char* kind, std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  std::printf("%s: %s\n", kind, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string option = argc == 5 ? argv[3] : "";
  if (argc != 3 && !(argc == 5 && (option == "--inventory-out" || option == "--inventory"))) {
    std::fprintf(stderr, "usage: content_fuzz_walk COPY ORIGINAL [--inventory-out FILE | --inventory FILE]\n");
    return 2;
  }
  const std::string copy = std::filesystem::absolute(argv[1]).string();
  zant::content::Inventory inventory;
  std::string why;
  if (option == "--inventory") {
    if (!zant::content::ReadInventory(argv[4], inventory, why)) {
      std::fprintf(stderr, "content_fuzz_walk: %s\n", why.c_str());
      return 2;
    }
  } else {
    const zant::content::FolderSource original(argv[2], false);
    zant::content::ContentCheck check(original);
    check.Run();
    inventory = check.Found();
    // Read back at once: a later run that walked less than this one would prove less.
    zant::content::Inventory again;
    if (option == "--inventory-out" &&
        (!zant::content::WriteInventory(inventory, argv[4], why) ||
         !zant::content::ReadInventory(argv[4], again, why) || !zant::content::SameInventory(inventory, again))) {
      std::fprintf(stderr, "content_fuzz_walk: the inventory did not survive its file: %s\n",
                   why.empty() ? argv[4] : why.c_str());
      return 2;
    }
  }

  OpenedFiles opened(copy);
  std::vector<std::string> lines;
  bool walked = false;
  try {
    // Steps a program takes over the content after the walk go into the callback, so
    // they run on the same engine and their fatal errors are caught as the walk's.
    walked = zant::content::WalkThroughEngine(copy, inventory, lines, why, [] {
      // The gallery's first page for a second of its frames, as a player would meet the
      // damaged content; its own printed lines are not the walk's records.
      std::ostringstream gallery_lines;
      zant::gallery::GalleryConfig config;
      config.out = &gallery_lines;
      zant::gallery::Gallery gallery(config);
      gallery.RunFrames(60);
    });
  } catch (const std::exception& error) {
    Print("exception", error.what());
  }
  for (const std::string& line : lines) Print("line", line);
  for (const std::string& file : opened.Collect()) Print("opened", file);
  if (!walked && !why.empty()) Print("stopped", why);
  std::printf("end\n");
  std::fflush(stdout);
  return 0;
}
