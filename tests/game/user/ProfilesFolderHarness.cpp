/*
 * Runs the profile store over a save folder made of given bytes and reports the first broken
 * promise as text, or an empty string. The folder lives in a map or in a real temporary folder,
 * and in both cases the store reaches it through guards that refuse and note paths outside it.
 * ProfilesRun installs the guards as the global os::io and kernel::fs, loads, checks the log, the
 * files and the list, saves, and then has a second store read the result. The rest turns fuzz
 * bytes into such a folder and builds list images and seeds in the same layout.
 */
#include "ProfilesFolderHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>

#include "ProfilesTestGame.h"
#include "SavedRecordsHarness.h"
#include "core/buffer.h"
#include "core/crush_exception.h"
#include "kernel/IFileSystem.h"
#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/kernel.h"
#include "os/IOsIo.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/os/headless/CHeadlessOs.h"
#include "support/FakeOsServices.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"
#include "user/archive/archive.h"
#include "user/save_root.h"
#include "user/user_data_scrambler.h"
#include "user/user_profiles.h"

namespace zant::test {
namespace {

// The store and ProfilesScrambled both take their scrambler from here, so seeds are scrambled with
// the key the store reads with.
UserDataCrypt ProfilesHarnessCrypt() {
  UserDataScrambleKey key;
  key.word = kSavedRecordsHarnessKey;
  for (int i = 0; i < 4; ++i) key.tail[i] = kSavedRecordsHarnessTail[i];
  return MakeUserDataScrambler(key);
}

// A path is the folder's own, or the folder's followed by one plain name.
bool ProfilesPathInFolder(const std::string& folder, const char* path) {
  if (path == nullptr) return true;  // asks nothing of the disk
  const std::string text = path;
  // The folder is expected to end in a slash. For "/save/" both "/save/" and "/save" count as the
  // folder itself.
  if (text == folder || text + "/" == folder) return true;
  // The slash at the end of the folder keeps "/savegame" from matching "/save/". What follows the
  // prefix must be one name: "/save/1.dat" passes, "/save/../x.dat" does not because of its slash.
  if (text.compare(0, folder.size(), folder) != 0) return false;
  const std::string name = text.substr(folder.size());
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// Forwards to another IOsIo and notes every path outside the folder.
class ProfilesGuardIo final : public IOsIo {
public:
  // Keeps a reference to the inner object, which must outlive the guard.
  ProfilesGuardIo(IOsIo& inner, std::string folder) : _inner(inner), _folder(std::move(folder)) {}

  // Note comes first in each call that takes a path, so a refused path never reaches the inner
  // object and the store sees an ordinary failure.
  bool FileExists(const char* path) override { return Note(path) && _inner.FileExists(path); }
  std::string ResolvePath(const char* path) override { return Note(path) ? _inner.ResolvePath(path) : ""; }
  std::FILE* OpenFile(const char* path, const char* mode) override {
    return Note(path) ? _inner.OpenFile(path, mode) : nullptr;
  }
  // Calls on an open file carry no path to check; the handle came from OpenFile, which was
  // checked.
  bool CloseFile(std::FILE* file) override { return _inner.CloseFile(file); }
  unsigned ReadFile(void* buffer, unsigned size, unsigned count, std::FILE* file) override {
    return _inner.ReadFile(buffer, size, count, file);
  }
  bool WriteString(const char* text, std::FILE* file) override { return _inner.WriteString(text, file); }
  unsigned WriteFile(const void* data, unsigned size, unsigned count, std::FILE* file) override {
    return _inner.WriteFile(data, size, count, file);
  }
  bool Seek(std::FILE* file, long offset, int origin) override { return _inner.Seek(file, offset, origin); }
  long Tell(std::FILE* file) override { return _inner.Tell(file); }
  bool Flush(std::FILE* file) override { return _inner.Flush(file); }
  bool DeleteFile(const char* path) override { return Note(path) && _inner.DeleteFile(path); }
  bool RenameFile(const char* from, const char* to) override {
    // Both paths are noted before the results are combined. With a plain && an outside source
    // would hide an outside target from the report.
    const bool from_ok = Note(from);
    return Note(to) && from_ok && _inner.RenameFile(from, to);
  }
  bool FolderExists(const char* path) override { return Note(path) && _inner.FolderExists(path); }
  // Creating or removing a folder and changing the current one are refused and noted whatever the
  // path, even for the save folder itself: the store is expected to work in the folder it was
  // given.
  bool CreateFolder(const char* base, const char* folder, std::string*) override {
    _outside.push_back(std::string("CreateFolder ") + (base ? base : "") + " " + (folder ? folder : ""));
    return false;
  }
  bool RemoveFolder(const char* path) override {
    _outside.push_back(std::string("RemoveFolder ") + (path ? path : ""));
    return false;
  }
  bool ListFiles(const char* folder, std::vector<std::string>& names) override {
    // Cleared before the check, so a refused call leaves no names from an earlier listing.
    names.clear();
    return Note(folder) && _inner.ListFiles(folder, names);
  }
  bool IsFolderWritable(const char* path) override { return Note(path) && _inner.IsFolderWritable(path); }
  const std::string& GetExecFolder() override { return _inner.GetExecFolder(); }
  const std::string& GetAppsFolder() override { return _inner.GetAppsFolder(); }
  const std::string& GetWorkFolder() override { return _inner.GetWorkFolder(); }
  const std::string& GetDocsFolder() override { return _inner.GetDocsFolder(); }
  bool IsRemovableDrive(const char* path) override { return _inner.IsRemovableDrive(path); }
  bool SetCurrentFolder(const char* path) override {
    _outside.push_back(std::string("SetCurrentFolder ") + (path ? path : ""));
    return false;
  }
  std::string GetCurrentFolder() override { return _inner.GetCurrentFolder(); }
  bool ReplaceFile(const char* path, const void* data, unsigned size, unsigned create_mode) override {
    return Note(path) && _inner.ReplaceFile(path, data, size, create_mode);
  }

  const std::vector<std::string>& Outside() const { return _outside; }

private:
  // False (the call refused) for a path outside the folder, which is noted.
  bool Note(const char* path) {
    if (ProfilesPathInFolder(_folder, path)) return true;
    // The path is not null here, since a null path already counted as inside; building a string
    // from null would be undefined.
    _outside.push_back(path);
    return false;
  }

  IOsIo& _inner;
  std::string _folder;
  std::vector<std::string> _outside;
};

// The same for the engine's file system.
class ProfilesGuardFs final : public IFileSystem {
public:
  ProfilesGuardFs(IFileSystem& inner, std::string folder) : _inner(inner), _folder(std::move(folder)) {}

  bool IsFileExist(const char* name) override { return Note(name) && _inner.IsFileExist(name); }
  bool IsFilePacked(const char* name) override { return Note(name) && _inner.IsFilePacked(name); }
  bool ResetFile(const char* name) override { return Note(name) && _inner.ResetFile(name); }
  read_data_ptr ReadFile(const char* name) override { return Note(name) ? _inner.ReadFile(name) : nullptr; }
  // Buffers and memory blocks name no file, so these calls pass through unchecked.
  read_data_ptr ReadBuffer(const core::ref_ptr<core::buffer>& buffer) override { return _inner.ReadBuffer(buffer); }
  read_data_ptr ReadMemory(const void* data, unsigned size, read_release release) override {
    return _inner.ReadMemory(data, size, release);
  }
  write_data_ptr WriteFile(const char* name, bool append) override {
    return Note(name) ? _inner.WriteFile(name, append) : nullptr;
  }
  write_data_ptr WriteBuffer(const core::ref_ptr<core::buffer>& buffer) override { return _inner.WriteBuffer(buffer); }
  write_data_ptr WriteMemory(void* data, unsigned size, unsigned capacity) override {
    return _inner.WriteMemory(data, size, capacity);
  }

  const std::vector<std::string>& Outside() const { return _outside; }

private:
  // Uses the same path rule as ProfilesGuardIo but keeps its own list, so a report can tell which
  // of the two interfaces was asked.
  bool Note(const char* path) {
    if (ProfilesPathInFolder(_folder, path)) return true;
    _outside.push_back(path);
    return false;
  }

  IFileSystem& _inner;
  std::string _folder;
  std::vector<std::string> _outside;
};

// A folder in memory: full paths to bytes. Files opened for writing through stdio are made
// (empty, or kept for appending) but what is written through them is not kept: the store
// writes only through ReplaceFile.
class ProfilesMemoryIo final : public IOsIo {
public:
  // The map belongs to the caller and is shared with ProfilesMemoryFs, so a file replaced here is
  // at once visible there. It must outlive this object.
  ProfilesMemoryIo(std::map<std::string, std::string>& files, std::string folder)
      : _files(files), _folder(std::move(folder)) {}

  bool FileExists(const char* path) override { return IsFolder(path) || _files.count(path) > 0; }
  std::string ResolvePath(const char* path) override { return path; }
  std::FILE* OpenFile(const char* path, const char* mode) override {
    const std::string how = mode;
    const auto found = _files.find(path);
    // A read mode needs an existing file. Its bytes are copied into a temporary file and rewound,
    // because the caller expects a real FILE to read and seek in; changes made through that FILE
    // do not reach the map.
    if (how.find('r') != std::string::npos) {
      if (found == _files.end()) return nullptr;
      std::FILE* file = std::tmpfile();
      if (file == nullptr) return nullptr;
      std::fwrite(found->second.data(), 1, found->second.size(), file);
      std::rewind(file);
      return file;
    }
    // An exclusive mode fails on an existing file, before anything is emptied.
    if (how.find('x') != std::string::npos && found != _files.end()) return nullptr;
    // Creates a missing file in either mode and empties an existing one unless it is opened for
    // appending: "wb" on a file of 10 bytes leaves 0, "ab" leaves 10.
    if (how.find('a') == std::string::npos || found == _files.end()) _files[path].clear();
    return std::tmpfile();
  }
  bool CloseFile(std::FILE* file) override { return file == nullptr || std::fclose(file) == 0; }
  unsigned ReadFile(void* buffer, unsigned size, unsigned count, std::FILE* file) override {
    return static_cast<unsigned>(std::fread(buffer, size, count, file));
  }
  bool WriteString(const char* text, std::FILE* file) override { return std::fputs(text, file) >= 0; }
  unsigned WriteFile(const void* data, unsigned size, unsigned count, std::FILE* file) override {
    return static_cast<unsigned>(std::fwrite(data, size, count, file));
  }
  bool Seek(std::FILE* file, long offset, int origin) override { return std::fseek(file, offset, origin) == 0; }
  long Tell(std::FILE* file) override { return std::ftell(file); }
  bool Flush(std::FILE* file) override { return std::fflush(file) == 0; }
  bool DeleteFile(const char* path) override { return _files.erase(path) > 0; }
  bool RenameFile(const char* from, const char* to) override {
    const auto found = _files.find(from);
    // An existing target is never overwritten, and renaming a file to its own name fails for the
    // same reason.
    if (found == _files.end() || _files.count(to) > 0 || IsFolder(to)) return false;
    // The bytes are moved out before the entry is erased, since erasing destroys the string that
    // found refers to.
    std::string bytes = std::move(found->second);
    _files.erase(found);
    _files[to] = std::move(bytes);
    return true;
  }
  bool FolderExists(const char* path) override { return IsFolder(path); }
  bool CreateFolder(const char*, const char*, std::string*) override { return false; }
  bool RemoveFolder(const char*) override { return false; }
  bool ListFiles(const char* folder, std::vector<std::string>& names) override {
    names.clear();
    if (!IsFolder(folder)) return false;
    for (const auto& file : _files) {
      // Keys are full paths, so the folder's prefix is cut off: "/save/1.dat" is listed as
      // "1.dat".
      if (file.first.compare(0, _folder.size(), _folder) == 0) names.push_back(file.first.substr(_folder.size()));
    }
    std::sort(names.begin(), names.end());
    return true;
  }
  bool IsFolderWritable(const char* path) override { return IsFolder(path); }
  const std::string& GetExecFolder() override { return _none; }
  const std::string& GetAppsFolder() override { return _none; }
  const std::string& GetWorkFolder() override { return _none; }
  const std::string& GetDocsFolder() override { return _none; }
  bool IsRemovableDrive(const char*) override { return false; }
  bool SetCurrentFolder(const char*) override { return false; }
  std::string GetCurrentFolder() override { return "/"; }
  bool ReplaceFile(const char* path, const void* data, unsigned size, unsigned) override {
    // The folder is not a key of the map, so without this check a write to it would create a file
    // under the folder's own path.
    if (IsFolder(path)) return false;
    _files[path].assign(static_cast<const char*>(data), size);
    return true;
  }

private:
  // Takes the folder with or without its closing slash, as ProfilesPathInFolder does.
  bool IsFolder(const char* path) const {
    const std::string text = path;
    return text == _folder || text + "/" == _folder;
  }

  std::map<std::string, std::string>& _files;
  std::string _folder;
  // The folder getters return references, so the empty answer has to be a member rather than a
  // temporary.
  const std::string _none;
};

// The engine's file system over the same map.
class ProfilesMemoryFs final : public IFileSystem {
public:
  explicit ProfilesMemoryFs(std::map<std::string, std::string>& files) : _files(files) {}

  // Knows only files: the folder's own path answers false here, while ProfilesMemoryIo::FileExists
  // answers true for it.
  bool IsFileExist(const char* name) override { return _files.count(name) > 0; }
  bool IsFilePacked(const char*) override { return false; }
  bool ResetFile(const char* name) override {
    // Indexing creates a missing file, so a reset always leaves an empty file under that name.
    _files[name].clear();
    return true;
  }
  read_data_ptr ReadFile(const char* name) override {
    const auto found = _files.find(name);
    return found == _files.end() ? nullptr : read_data_ptr(new StringReadData(found->second));
  }
  read_data_ptr ReadBuffer(const core::ref_ptr<core::buffer>& buffer) override {
    if (!buffer) return nullptr;
    // Copies the buffer's bytes into a string of exactly its size, zero bytes included.
    const auto* bytes = reinterpret_cast<const char*>(buffer->GetData());
    return read_data_ptr(new StringReadData(std::string(bytes, bytes + buffer->GetSize())));
  }
  // Reading raw memory and the stream writers give null. Code under test that starts to write
  // through this interface needs them filled in first.
  read_data_ptr ReadMemory(const void*, unsigned, read_release) override { return nullptr; }
  write_data_ptr WriteFile(const char*, bool) override { return nullptr; }
  write_data_ptr WriteBuffer(const core::ref_ptr<core::buffer>&) override { return nullptr; }
  write_data_ptr WriteMemory(void*, unsigned, unsigned) override { return nullptr; }

private:
  std::map<std::string, std::string>& _files;
};

// One save folder as the store meets it: its files read and written through the guards.
class ProfilesHarnessDiskState {
public:
  virtual ~ProfilesHarnessDiskState() = default;
  // Ends in a slash, because names are appended to it directly and cut off it by length.
  virtual const std::string& Folder() const = 0;
  // Names in the folder and their bytes, as they are now.
  virtual ProfilesFolderFiles Files() const = 0;
  // What changed outside the folder (real folders: the folders around it).
  virtual std::string OutsideChanges() const { return std::string(); }
};

class ProfilesMemoryDisk final : public ProfilesHarnessDiskState {
public:
  explicit ProfilesMemoryDisk(const ProfilesFolderFiles& files) : _io(_files, kFolder), _fs(_files) {
    // The map is declared before _io and _fs, which hold references to it, and is filled once they
    // exist. Copying this object would leave the copy's _io and _fs on the first one's map.
    for (const auto& file : files) _files[kFolder + file.first] = file.second;
  }
  const std::string& Folder() const override { return kFolder; }
  ProfilesFolderFiles Files() const override {
    ProfilesFolderFiles now;
    for (const auto& file : _files) now[file.first.substr(kFolder.size())] = file.second;
    return now;
  }
  IOsIo& Io() { return _io; }
  IFileSystem& Fs() { return _fs; }

private:
  static inline const std::string kFolder = "/save/";
  std::map<std::string, std::string> _files;
  ProfilesMemoryIo _io;
  ProfilesMemoryFs _fs;
};

// A real folder three levels down in a temporary folder, with a file "x.dat" at each level
// above it: "../x.dat", "../../x.dat" and "../../../x.dat" all name one of them.
class ProfilesTemporaryDisk final : public ProfilesHarnessDiskState {
public:
  // _temp must stay declared before _folder, since members are initialized in that order and the
  // folder is made inside _temp.
  explicit ProfilesTemporaryDisk(const ProfilesFolderFiles& files) : _folder(_temp.MakeFolder("a/b/save") + "/") {
    for (const char* level : {"", "a/", "a/b/"}) _temp.WriteFile(std::string(level) + "x.dat", kSentinel);
    for (const auto& file : files) _temp.WriteFile("a/b/save/" + file.first, file.second);
    // Taken after the sentinels and the given files are written, so that only later changes count
    // as a difference.
    _listings = Listings();
  }
  const std::string& Folder() const override { return _folder; }
  ProfilesFolderFiles Files() const override {
    ProfilesFolderFiles now;
    std::string listing = _temp.Listing("a/b/save");
    // The listing is names separated by blanks, so "1.dat profiles.dat" is cut at 5 and the next
    // name starts at 6. The min turns "no more blanks" into the end of the text. A file name with
    // a blank in it would be split in two.
    for (size_t at = 0; at < listing.size();) {
      const size_t blank = std::min(listing.find(' ', at), listing.size());
      const std::string name = listing.substr(at, blank - at);
      if (!name.empty()) now[name] = _temp.Read("a/b/save/" + name);
      at = blank + 1;
    }
    return now;
  }
  std::string OutsideChanges() const override {
    // The names show files that were added or removed. A sentinel rewritten in place keeps its
    // name, so the contents are compared separately below.
    if (Listings() != _listings) return "the folders around the save folder changed: " + Listings();
    for (const char* level : {"", "a/", "a/b/"}) {
      if (_temp.Read(std::string(level) + "x.dat") != kSentinel) return std::string(level) + "x.dat changed";
    }
    return std::string();
  }

private:
  // Asks for the three levels above the save folder and not for the save folder itself, whose
  // files the store may change.
  std::string Listings() const { return _temp.Listing() + " | " + _temp.Listing("a") + " | " + _temp.Listing("a/b"); }

  static inline const std::string kSentinel = "outside the save folder";
  TempFolder _temp;
  std::string _folder;
  std::string _listings;
};

// The store's own lines a damaged folder may give: the documented warnings, and errors of
// the store or of the serializer, and a copy kept aside (never a copy that could not be).
std::string ProfilesUnknownLine(const RecordingLog& log) {
  // Prefixes, compared with the start of each line; the second one stops before the reason, so it
  // covers any ending. A new or reworded warning in the store has to be entered here too.
  static const char* const kWarnings[] = {
      "CUserProfile: user profiles file corrupted - invalid signature.",
      "CUserProfiles: user profiles file corrupted - ",
      "CUserProfile: user data file corrupted - invalid signature.",
      "CUserProfile: user profiles file corrupted - invalid data.",
  };
  for (const std::string& line : log.Lines("Warning")) {
    if (line.rfind("User: ", 0) == 0) continue;  // the player record's own range checks
    const bool known = std::any_of(std::begin(kWarnings), std::end(kWarnings),
                                   [&line](const char* prefix) { return line.rfind(prefix, 0) == 0; });
    if (!known) return "an unknown warning: " + line;
  }
  for (const std::string& line : log.Lines("Error")) {
    // rfind with position 0 is a starts-with test. A failed attempt to keep a copy has to begin
    // differently from "Kept " to be reported here.
    if (line.rfind("CUserProfiles", 0) != 0 && line.rfind("Kept ", 0) != 0) return "an error not of the store: " + line;
  }
  return std::string();
}

bool ProfilesSameList(const CUserProfiles& a, const CUserProfiles& b) {
  // The sizes are compared first because the std::equal below gets no end for the second list and
  // would read past a shorter one.
  if (a.GetCurUserName() != b.GetCurUserName() || a.GetProfiles().size() != b.GetProfiles().size()) return false;
  return std::equal(a.GetProfiles().begin(), a.GetProfiles().end(), b.GetProfiles().begin(),
                    [](const CUserProfiles::Profile& x, const CUserProfiles::Profile& y) {
                      return x.name == y.name && x.play_mode == y.play_mode && x.data_file == y.data_file;
                    });
}

std::string ProfilesCheckState(const CUserProfiles& store) {
  std::vector<std::string> seen;
  // Each player must have a data file name that the store's own parser accepts, and no two may
  // share one, or saving one player would overwrite the other.
  for (const CUserProfiles::Profile& profile : store.GetProfiles()) {
    if (!CUserProfiles::ParseDataFileName(profile.data_file)) return "an unsafe data file: " + profile.data_file;
    if (std::find(seen.begin(), seen.end(), profile.data_file) != seen.end())
      return "two profiles on " + profile.data_file;
    seen.push_back(profile.data_file);
  }
  // No current player is a valid state and passes.
  const CUserProfiles::Profile* current = store.GetCurProfile();
  if (current != nullptr) {
    // Compares addresses, not contents: the current player must be an element of the list itself,
    // not an equal copy of one.
    const bool listed = std::any_of(store.GetProfiles().begin(), store.GetProfiles().end(),
                                    [current](const CUserProfiles::Profile& p) { return &p == current; });
    if (!listed) return "the current player is not in the list";
    if (current->name != store.GetCurUserName()) return "the current name is not the current player's";
  }
  return std::string();
}

// Every file given is still in the folder: under its name, or kept aside as NAME.something.
std::string ProfilesLostBytes(const ProfilesFolderFiles& before, const ProfilesFolderFiles& after) {
  for (const auto& file : before) {
    if (file.second.empty()) continue;  // nothing to lose
    const auto same = after.find(file.first);
    // An untouched file passes at once. Otherwise some file must hold exactly the old bytes under
    // the old name plus a dot; the dot keeps "1.data" from passing as a copy of "1.dat".
    if (same != after.end() && same->second == file.second) continue;
    const bool kept = std::any_of(after.begin(), after.end(), [&file](const auto& now) {
      return now.first.rfind(file.first + ".", 0) == 0 && now.second == file.second;
    });
    if (!kept) {
      std::string listing;
      // Names and sizes of what is left go into the message, so a failure can be understood
      // without running it again.
      for (const auto& now : after) listing += " " + now.first + " (" + std::to_string(now.second.size()) + ")";
      return file.first + " (" + std::to_string(file.second.size()) +
             " bytes) was lost or changed; the folder:" + listing;
    }
  }
  return std::string();
}

std::string ProfilesRun(ProfilesHarnessDiskState& disk, const ProfilesFolderFiles& files, IOsIo& io, IFileSystem& fs) {
  ScopedOsServices services;  // the local time for kept-aside names
  ProfilesGuardIo guard_io(io, disk.Folder());
  ProfilesGuardFs guard_fs(fs, disk.Folder());
  bool io_alive = true;
  bool fs_alive = true;
  // The guards are locals of this function, so the globals may point to them only until the Reset
  // calls below. They are set before a store exists, so its disk access through them is watched
  // from the start.
  os::io.Set(core::singleton_ptr<IOsIo>(&guard_io, &io_alive));
  kernel::fs.Set(core::singleton_ptr<IFileSystem>(&guard_fs, &fs_alive));
  ScopedRecordingLog log;

  std::string broken;
  // A fatal error becomes an ordinary finding, and the globals are still reset afterwards.
  try {
    const UserDataCrypt crypt = ProfilesHarnessCrypt();
    CUserProfiles store(0, disk.Folder(), "profiles.dat", true, crypt, crypt);
    ProfilesTestGame game;
    store.SetProfileData(&game);
    store.LoadUserData();
    broken = ProfilesUnknownLine(log.log());
    // Compared before the save, which may properly rewrite the files. The checks form a chain:
    // each runs only while broken is empty, so the first finding is the one reported.
    if (broken.empty()) broken = ProfilesLostBytes(files, disk.Files());
    if (broken.empty()) broken = ProfilesCheckState(store);
    if (broken.empty() && store.GetCurProfile() != nullptr && !store.SaveUserData())
      broken = "the current player's data does not save";
    if (broken.empty()) {
      // Warnings from the damaged folder were allowed above; from here on only the lines of the
      // second load may count.
      log->Clear();
      // A second store reads what the first left behind. With no current player nothing was saved
      // just now, so the load alone must have left a folder that reads without a warning or error.
      CUserProfiles fresh(0, disk.Folder(), "profiles.dat", true, crypt, crypt);
      ProfilesTestGame again;
      fresh.SetProfileData(&again);
      fresh.LoadUserData();
      if (!log->Lines("Warning").empty() || !log->Lines("Error").empty()) {
        const std::vector<std::string> warnings = log->Lines("Warning");
        // At least one of the two lists has a line here, so front() is valid on the one chosen.
        broken = "a fresh store after the save is not clean: " +
                 (warnings.empty() ? log->Lines("Error").front() : warnings.front());
      } else if (!ProfilesSameList(store, fresh)) {
        broken = "a fresh store reads another list than was saved";
      }
    }
  } catch (const core::crush_exception& crash) {
    broken = std::string("a fatal error: ") + crash.what();
  }
  // A path outside the folder replaces an earlier finding, and one asked of the file system
  // replaces one asked of os::io.
  if (!guard_io.Outside().empty()) broken = "os::io asked for a path outside the folder: " + guard_io.Outside().front();
  if (!guard_fs.Outside().empty()) broken = "the file system asked for " + guard_fs.Outside().front();
  // Both stores were destroyed with the try block, so none of them is left to use the globals
  // after this.
  kernel::fs.Reset();
  os::io.Reset();
  return broken;
}

// Appends the length as four bytes, lowest first, then the bytes themselves: "Ann" becomes 03 00
// 00 00 41 6E 6E. The length allows zero bytes inside the text.
void ProfilesText(std::string& out, const std::string& text) {
  const auto length = static_cast<uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>(length >> (8 * i));
  out += text;
}

// Four bytes with the lowest first, whatever the machine's own order: 300 becomes 2C 01 00 00.
void ProfilesInt(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

// A name that is not among the seeds gives an empty string rather than an error, so the names
// passed in must match those of PlayersFileSeeds exactly.
std::string ProfilesPlayerSeed(const char* name) {
  for (const auto& seed : PlayersFileSeeds()) {
    if (seed.first == name) return std::string(seed.second.begin(), seed.second.end());
  }
  return std::string();
}

}  // namespace

std::string CheckProfilesFolder(const ProfilesFolderFiles& files, ProfilesHarnessDisk disk) {
  // In memory both interfaces work on one map; on disk the real os and file system services are
  // created and guarded in the same way.
  if (disk == ProfilesHarnessDisk::Memory) {
    ProfilesMemoryDisk memory(files);
    return ProfilesRun(memory, files, memory.Io(), memory.Fs());
  }
  ProfilesTemporaryDisk temporary(files);
  auto services = os_impl::CreateOsServices(std::make_unique<platform::CHeadlessOs>(), /*message_boxes=*/false);
  auto file_system = kernel_impl::CreatePakFileSystem(nullptr, 2);
  std::string broken = ProfilesRun(temporary, files, *services->GetIo().ptr, *file_system->GetFileSystem().ptr);
  // Taken down in the reverse order of creation, after ProfilesRun has already removed its guards
  // from the globals.
  file_system->Destroy();
  services->Destroy();
  // Looks at the disk itself and so also catches a change that did not pass through the guards. It
  // takes precedence over what the run reported.
  const std::string outside = temporary.OutsideChanges();
  return outside.empty() ? broken : outside;
}

std::string CheckProfilesFolderInput(const uint8_t* data, std::size_t size) {
  // Too short to hold the length, so there is no folder to check and the input passes.
  if (size < 2) return std::string();
  // The first two bytes give the length of the list, lowest first, cut to what is there. With 05
  // 00 and 8 more bytes, the list gets 5 and "1.dat" gets 3; a length of 300 with 10 more bytes
  // gives the list all 10.
  const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
  const char* bytes = reinterpret_cast<const char*>(data);
  ProfilesFolderFiles files;
  files["profiles.dat"] = std::string(bytes + 2, length);
  // With no bytes left over the player's file is missing, which is a different folder from one
  // with an empty file.
  if (size - 2 > length) files["1.dat"] = std::string(bytes + 2 + length, size - 2 - length);
  return CheckProfilesFolder(files, ProfilesHarnessDisk::Memory);
}

std::vector<uint8_t> ProfilesFolderInput(const std::string& list, const std::string& player) {
  // The reverse of CheckProfilesFolderInput. Two bytes hold the length, so a list must stay under
  // 65536 bytes or the split would fall in the wrong place; 300 is written as 2C 01.
  std::vector<uint8_t> input = {static_cast<uint8_t>(list.size()), static_cast<uint8_t>(list.size() >> 8)};
  input.insert(input.end(), list.begin(), list.end());
  input.insert(input.end(), player.begin(), player.end());
  return input;
}

// Writes a plain list file byte by byte, without the store's own serializer, so it can hold names
// and file entries the store would not write itself. One player "Ann" on "1.dat", also current,
// takes 78 bytes: 39 up to the byte order, 7 for the current name, 10 for the list's head and 22
// for the player.
std::string ProfilesListImage(const std::string& current, const std::vector<ProfilesHarnessProfile>& profiles) {
  std::string out = "ZOLV";
  ProfilesText(out, "serialization::archive");
  out += std::string("\x07\x04\x04\x04\x08", 5);
  ProfilesInt(out, 1);  // byte order
  ProfilesText(out, current);
  // Built with a count because appending a literal of zero bytes would stop at the first one and
  // add nothing.
  out += std::string(2, '\0');  // the list's preamble
  ProfilesInt(out, static_cast<uint32_t>(profiles.size()));
  ProfilesInt(out, 0);  // item version
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    // An empty list has no player to put this before, so it ends after the item version.
    if (i == 0) out += std::string(2, '\0');  // Profile's preamble, before the first only
    ProfilesText(out, profiles[i].name);
    ProfilesInt(out, static_cast<uint32_t>(profiles[i].play_mode));
    ProfilesText(out, profiles[i].data_file);
  }
  return out;
}

std::string ProfilesScrambled(std::string image) {
  // Works in place on the by-value copy, so the caller's plain image stays as it was and the
  // length does not change.
  ProfilesHarnessCrypt()(reinterpret_cast<uint8_t*>(image.data()), image.size());
  return image;
}

std::string ProfilesNewPlayerFile() { return ProfilesPlayerSeed("new_player.dat"); }
std::string ProfilesPopulatedPlayerFile() { return ProfilesPlayerSeed("player.dat"); }

std::vector<std::pair<std::string, std::vector<uint8_t>>> ProfilesFolderSeeds() {
  const std::string player = ProfilesPopulatedPlayerFile();
  const std::string ann = ProfilesListImage("Ann", {{"Ann", 1, "1.dat"}});
  // An input carries only "profiles.dat" and "1.dat", so Bob's "2.dat" is listed but not in the
  // folder.
  const std::string two = ProfilesListImage("", {{"Ann", 1, "1.dat"}, {"Bob", 2, "2.dat"}});
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
      {"ann", ProfilesFolderInput(ann, player)},
      {"ann_scrambled", ProfilesFolderInput(ProfilesScrambled(ann), ProfilesScrambled(player))},
      {"ann_new_player", ProfilesFolderInput(ann, ProfilesNewPlayerFile())},
      {"two_no_current", ProfilesFolderInput(two, player)},
      {"unknown_current", ProfilesFolderInput(ProfilesListImage("Zed", {{"Ann", 1, "1.dat"}}), player)},
      {"empty_list", ProfilesFolderInput(std::string(), player)},
      {"garbage_list", ProfilesFolderInput("ZOLV garbage, not a list", player)},
  };
  // The explicit length of 7 keeps the zero byte and the "x" after it; built from the literal
  // alone, the string would end as a plain "1.dat".
  const std::string names[] = {"../1.dat", "/1.dat", std::string("1.dat\0x", 7), "01.dat", "0.dat", "10000.dat",
                               "1.dat/..", ".."};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    // Seeds are named by position, "unsafe_0" to "unsafe_7", so a new name belongs at the end of
    // the array to leave the others as they are.
    seeds.emplace_back("unsafe_" + std::to_string(i),
                       ProfilesFolderInput(ProfilesListImage("Ann", {{"Ann", 1, names[i]}}), player));
  }
  // Two players on one data file, the state ProfilesCheckState reports if it is still there after
  // the load.
  seeds.emplace_back("twice_on_1",
                     ProfilesFolderInput(ProfilesListImage("Ann", {{"Ann", 1, "1.dat"}, {"Bob", 0, "1.dat"}}), player));
  return seeds;
}

}  // namespace zant::test
