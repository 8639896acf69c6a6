/*
 * Implements the zpak commands: build packs a folder, list prints and optionally verifies an
 * archive, extract unpacks one. RunZpak parses the arguments and hands them to one command, whose
 * return value is the exit status. Build goes from CollectFiles through WritePak to ReplaceOutput,
 * with the whole archive in memory. List and Extract first decode the directory themselves with
 * ReadDirectory, which keeps order and duplicates, then read the contents through the engine's
 * file system inside WithFileSystem. Messages about failures go to err and results to out.
 */
#include "ZpakCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "ToolServices.h"
#include "core/crush_exception.h"
#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/file_system/impl/PakFormat.h"

namespace zant::zpak {

namespace fs = std::filesystem;
using kernel_impl::PakEntry;

namespace {

const char* const kUsage =
    "usage:\n"
    "  zpak build <dir> <out.pak> [--key TEXT]\n"
    "  zpak list <pak> [--verify] [--key TEXT]\n"
    "  zpak extract <pak> <dir> [--key TEXT]\n"
    "\n"
    "Packs a folder into a pak archive, lists an archive or unpacks it.\n"
    "  --key TEXT  source text of the directory password (default: the engine's own)\n"
    "  --verify    read every entry through the engine's reader; fail on any error\n"
    "\n"
    "The archive cipher only obfuscates shipped content against casual browsing.\n"
    "It is not protection: the tool and the key ship with the game.\n";

// The parsed command line. Operands keep their order, and each command checks their number itself.
struct Options {
  std::string command;
  std::vector<std::string> operands;
  std::string key_text = kernel_impl::kPakDefaultKeyText;
  bool verify = false;
};

// One directory record with its name. Records are kept in a list rather than a map because an
// archive may hold the same name twice.
struct ListedEntry {
  std::string key;
  PakEntry entry;
};

// Options may stand before, between or after the operands, but the command must come first. The
// command word isn't checked here; RunZpak does that after parsing.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::ostream& err) {
  if (args.empty()) {
    err << "zpak: no command given\n" << kUsage;
    return false;
  }
  options->command = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--verify") {
      options->verify = true;
    } else if (args[i] == "--key") {
      // The next word is taken as the text whatever it looks like, even when it starts with
      // dashes. A later --key replaces an earlier one.
      if (i + 1 == args.size() || args[i + 1].empty()) {
        err << "zpak: --key needs a non-empty text\n";
        return false;
      }
      options->key_text = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-' && args[i][1] == '-') {
      err << "zpak: unknown option " << args[i] << "\n";
      return false;
    } else {
      // Only a double dash marks an option, so "-x" lands here as a path.
      options->operands.push_back(args[i]);
    }
  }
  return true;
}

// An empty file is a success with no bytes; false means it could not be opened or a read failed.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The archive's directory in stored order, duplicates included.
bool ReadDirectory(const std::string& path, const std::string& key_text, std::vector<ListedEntry>* entries,
                   std::ostream& err) {
  std::vector<uint8_t> pak;
  if (!ReadWholeFile(path, &pak)) {
    err << "zpak: cannot read " << path << "\n";
    return false;
  }
  // The size is tested first because the header fields, here and below, are read straight from the
  // buffer.
  if (pak.size() < kernel_impl::kPakHeaderSize || kernel_impl::GetLe32(pak.data()) != kernel_impl::kPakMagic) {
    err << "zpak: " << path << " is not a pak archive\n";
    return false;
  }
  if (kernel_impl::GetLe32(pak.data() + 4) != kernel_impl::kPakVersion) {
    err << "zpak: " << path << " has an unknown version\n";
    return false;
  }
  // Compares count with what is left instead of adding it to position, which could wrap. With 100
  // bytes and position 90, a count of 10 is copied and a count of 20 is refused.
  const auto read_at = [&pak](uint64_t position, void* out, size_t count) {
    if (position > pak.size() || count > pak.size() - position) return false;
    std::copy_n(pak.data() + position, count, static_cast<uint8_t*>(out));
    return true;
  };
  kernel_impl::PakCipher cipher;
  std::vector<uint8_t> scratch, directory;
  // The directory is parsed only if unpacking succeeded. Entries are appended while parsing runs,
  // so the list is to be used only when this function answers true.
  const bool parsed = kernel_impl::UnpackPakDirectory(read_at, pak.size(), kernel_impl::GetLe32(pak.data() + 8),
                                                      kernel_impl::PakPassword(key_text), cipher, scratch, directory) &&
                      kernel_impl::ParsePakDirectory(directory.data(), static_cast<uint32_t>(directory.size()),
                                                     [entries](const char* key, const PakEntry& entry) {
                                                       entries->push_back({key, entry});
                                                     });
  if (!parsed) err << "zpak: " << path << " has a damaged directory (or another key)\n";
  return parsed;
}

// Runs body with the engine's file system mounted on the archive; false on a fatal
// report or any warning.
template <class Body>
bool WithFileSystem(const std::string& path, const std::string& key_text, std::ostream& err, Body body) {
  // Declared before the manager so that the log and the OS services outlast it.
  ToolServices services;
  core::singleton_ptr<kernel_impl::IFileSystemManager> manager;
  bool ok = true;
  try {
    manager = kernel_impl::CreatePakFileSystem(path.c_str(), 2, key_text.c_str());
    if (manager.IsEmpty()) {
      err << "zpak: no memory for the file system\n";
      return false;
    }
    ok = body(*manager->GetFileSystem().ptr);
  } catch (const core::crush_exception& failure) {
    err << "zpak: " << failure.what() << "\n";
    ok = false;
  }
  // Placed after the catch so the manager is destroyed after a fatal report too, and before the
  // log is read so that problems logged during teardown still count.
  if (!manager.IsEmpty()) manager->Destroy();
  return ok && services.log().Problems().empty();
}

// Accepts a name only if it is relative, already in the form PakKey gives it, and has no component
// that is exactly "..". So "a/../b" is refused, while "a..b" passes this test.
bool IsSafeRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name != kernel_impl::PakKey(name.c_str())) return false;
  size_t start = 0;
  while (start <= name.size()) {
    // The last component has no slash after it; find then answers npos and min cuts that to the
    // end of the name. The next start lies past the end, which stops the loop.
    const size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

bool WriteOutput(const fs::path& path, const std::vector<uint8_t>& data) {
  // Never through a link planted at the target.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // write may take fewer bytes than asked: if 4 of 10 go out, the next round offers the other 6
  // from where it stopped.
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // close comes first in the condition so that it runs even after a short write; its own failure
  // can be the first sign that data was lost.
  return close(fd) == 0 && done == data.size();
}

// Written beside the target and renamed over it, so a failed build never leaves half an archive.
bool ReplaceOutput(const std::string& out_path, const std::vector<uint8_t>& data) {
  // The temporary file shares the target's folder, since rename can't move a file between file
  // systems.
  std::string temporary = out_path + ".XXXXXX";
  // mkstemp replaces the X's in place, so from here on the string holds the file's real name.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // mkstemp creates the file readable by its owner only, hence the fchmod. fsync comes before the
  // rename so the final name doesn't appear ahead of the data on disk.
  const bool ok = done == data.size() && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  // The order matters: the descriptor is closed in every case, and the rename is reached only if
  // everything before it succeeded. Otherwise the temporary file is removed and the old target
  // stays as it was.
  if (close(fd) != 0 || !ok || std::rename(temporary.c_str(), out_path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// The target is not touched until every file has been read and the archive is complete in memory.
int Build(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.operands.size() != 2) {
    err << "zpak: build takes <dir> <out.pak>\n";
    return 2;
  }
  std::vector<PakSource> files;
  if (!CollectFiles(options.operands[0], &files, err)) return 1;
  std::vector<uint8_t> pak;
  std::string error;
  if (!WritePak(files, options.key_text, &pak, &error)) {
    err << "zpak: " << error << "\n";
    return 1;
  }
  if (!ReplaceOutput(options.operands[1], pak)) {
    err << "zpak: cannot write " << options.operands[1] << "\n";
    return 1;
  }
  out << "zpak: packed " << files.size() << " files into " << options.operands[1] << "\n";
  return 0;
}

int List(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.operands.size() != 1) {
    err << "zpak: list takes <pak>\n";
    return 2;
  }
  const std::string& path = options.operands[0];
  std::vector<ListedEntry> entries;
  if (!ReadDirectory(path, options.key_text, &entries, err)) return 1;
  // One tab-separated line per record: name, size, packed size, compressed flag, offset. Printed
  // before any verifying, so an archive that fails it is still listed.
  for (const ListedEntry& listed : entries)
    out << listed.key << "\t" << listed.entry.size << "\t" << listed.entry.packed_size << "\t"
        << (listed.entry.compressed ? 1 : 0) << "\t" << listed.entry.offset << "\n";
  if (!options.verify) return 0;

  const bool verified = WithFileSystem(path, options.key_text, err, [&](IFileSystem& file_system) {
    std::set<std::string> seen;
    bool ok = true;
    for (const ListedEntry& listed : entries) {
      if (!seen.insert(listed.key).second) continue;  // the reader serves the first of a name
      // A bad entry is noted and the loop goes on, so one run names all of them.
      if (listed.key != kernel_impl::PakKey(listed.key.c_str()) || !file_system.IsFilePacked(listed.key.c_str())) {
        err << "zpak: entry name not in key form: " << listed.key << "\n";
        ok = false;
        continue;
      }
      const read_data_ptr stream = file_system.ReadFile(listed.key.c_str());
      // An entry of size zero may come back without a data pointer; only a non-empty one must have
      // it.
      if (!stream || stream->GetSize() != listed.entry.size || (listed.entry.size && !stream->GetData())) {
        err << "zpak: entry does not read back: " << listed.key << "\n";
        ok = false;
      }
    }
    return ok;
  });
  if (!verified) return 1;
  out << "zpak: verified " << entries.size() << " entries\n";
  return 0;
}

int Extract(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.operands.size() != 2) {
    err << "zpak: extract takes <pak> <dir>\n";
    return 2;
  }
  const std::string& path = options.operands[0];
  const fs::path target = options.operands[1];
  std::vector<ListedEntry> entries;
  if (!ReadDirectory(path, options.key_text, &entries, err)) return 1;
  // Every name is checked before anything is written.
  for (const ListedEntry& listed : entries)
    if (!IsSafeRelativeName(listed.key)) {
      err << "zpak: refusing entry name " << listed.key << "\n";
      return 1;
    }
  std::error_code error;
  // The error is deliberately not looked at: the folder may exist already, and is_directory
  // decides.
  fs::create_directories(target, error);
  if (!fs::is_directory(target)) {
    err << "zpak: cannot create " << target.string() << "\n";
    return 1;
  }
  size_t written = 0;
  const bool ok = WithFileSystem(path, options.key_text, err, [&](IFileSystem& file_system) {
    std::set<std::string> seen;
    for (const ListedEntry& listed : entries) {
      // Writes the first record of a repeated name, matching what the reader serves; a second pass
      // would only write the same file again.
      if (!seen.insert(listed.key).second) continue;
      const read_data_ptr stream = file_system.ReadFile(listed.key.c_str());
      // The first failure ends the run, and files extracted before it stay on disk.
      if (!stream) return false;
      const uint8_t* bytes = static_cast<const uint8_t*>(stream->GetData());
      // A null pointer gives an empty range, so an empty entry still becomes an empty file.
      const std::vector<uint8_t> data(bytes, bytes + (bytes ? stream->GetSize() : 0));
      const fs::path file = target / listed.key;
      std::error_code made;
      // A failure here is left to WriteOutput, which can't open a file in a missing folder.
      fs::create_directories(file.parent_path(), made);
      if (!WriteOutput(file, data)) {
        err << "zpak: cannot write " << file.string() << "\n";
        return false;
      }
      ++written;
    }
    return true;
  });
  if (!ok) return 1;
  out << "zpak: extracted " << written << " files into " << target.string() << "\n";
  return 0;
}

}  // namespace

// Reads every regular file under dir into files, named by its key, and stops at the first name or
// file it can't use. On false, files may already hold some entries, so the caller must drop them.
bool CollectFiles(const std::string& dir, std::vector<PakSource>* files, std::ostream& err) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    err << "zpak: not a folder: " << dir << "\n";
    return false;
  }
  std::vector<std::string> names;
  // An error ends the loop and is reported below, so a partly walked folder never counts as
  // complete. Links to files are followed, links to folders are not entered.
  for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file()) names.push_back(it->path().lexically_relative(dir).generic_string());
  if (error) {
    err << "zpak: cannot walk " << dir << ": " << error.message() << "\n";
    return false;
  }
  // The walk's order is unspecified; sorting makes the same folder give the same archive each
  // time.
  std::sort(names.begin(), names.end());

  std::map<std::string, std::string> owners;  // key -> name on disk
  for (const std::string& name : names) {
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\0'; });
    if (!ascii) {
      err << "zpak: name is not plain ASCII: " << name << "\n";
      return false;
    }
    const std::string key = kernel_impl::PakKey(name.c_str());
    // The limit itself is already too long: a key may have at most kPakKeyLimit - 1 bytes.
    if (key.size() >= kernel_impl::kPakKeyLimit) {
      err << "zpak: name too long (" << key.size() << " bytes): " << name.substr(0, 64) << "...\n";
      return false;
    }
    // When the key is taken, emplace leaves the earlier name in place, which lets the message show
    // both.
    const auto [owner, inserted] = owners.emplace(key, name);
    if (!inserted) {
      err << "zpak: names collide as one key: " << owner->second << " and " << name << "\n";
      return false;
    }
    PakSource source{key, {}};
    if (!ReadWholeFile((fs::path(dir) / name).string(), &source.data)) {
      err << "zpak: cannot read " << name << "\n";
      return false;
    }
    files->push_back(std::move(source));
  }
  return true;
}

// Answers 0 on success, 1 when a command failed and 2 for wrong arguments. Help is recognised only
// as the first word and goes to out, since it was asked for; the usage text after a mistake goes
// to err.
int RunZpak(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  Options options;
  if (!ParseOptions(args, &options, err)) return 2;
  if (options.command == "build") return Build(options, out, err);
  if (options.command == "list") return List(options, out, err);
  if (options.command == "extract") return Extract(options, out, err);
  err << "zpak: unknown command " << options.command << "\n" << kUsage;
  return 2;
}

}  // namespace zant::zpak
