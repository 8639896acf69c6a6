#include "user/user_profiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <set>
#include <utility>

#include "core/buffer.h"
#include "core/failure.h"
#include "kernel/IFileSystem.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "os/IOsIo.h"
#include "os/os.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"
#include "user/keep_aside.h"

using namespace zant;

CUserProfiles::CUserProfiles() = default;

CUserProfiles::CUserProfiles(uint32_t archive_type, const std::string& save_folder, const std::string& profiles_file,
                             bool encrypt, CryptFunc encrypt_func, CryptFunc decrypt_func)
    : _archive_type(archive_type),
      _save_folder(save_folder),
      _profiles_file(profiles_file),
      _encrypt(encrypt),
      _encrypt_func(std::move(encrypt_func)),
      _decrypt_func(std::move(decrypt_func)) {
  LoadProfiles();
}

CUserProfiles::~CUserProfiles() = default;

void Serialize(save::Archive& ar, CUserProfiles::Profile& profile) {
  ar("name", profile.name);
  ar("play_mode", profile.play_mode);
  ar("data_file", profile.data_file);
}

std::string CUserProfiles::GetDataFileName(unsigned n) { return std::to_string(n) + ".dat"; }

bool CUserProfiles::ParseDataFileName(const std::string& name, unsigned* number) {
  static const std::string kSuffix = ".dat";
  if (name.size() <= kSuffix.size() || name.size() > kSuffix.size() + 4) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  const std::size_t digits = name.size() - kSuffix.size();
  if (name[0] == '0') return false;
  unsigned value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(name[i] - '0');
  }
  if (number) *number = value;
  return true;
}

std::string CUserProfiles::GetCurUserName() const {
  return _cur_user != _profiles.end() ? _cur_user->name : std::string();
}

unsigned CUserProfiles::GetUserCount() const { return static_cast<unsigned>(_profiles.size()); }

std::string CUserProfiles::GetUserName(unsigned index) const {
  if (index >= _profiles.size()) return std::string();
  return std::next(_profiles.begin(), index)->name;
}

int CUserProfiles::GetUserPlayMode(unsigned index) const {
  if (index >= _profiles.size()) return 0;
  return std::next(_profiles.begin(), index)->play_mode;
}

void CUserProfiles::SetCurUserPlayMode(int mode) {
  if (_cur_user != _profiles.end()) _cur_user->play_mode = mode;
}

void CUserProfiles::GetUserNames(std::vector<std::string>& names) const {
  names.clear();
  for (const Profile& profile : _profiles) names.push_back(profile.name);
}

const CUserProfiles::Profile* CUserProfiles::GetCurProfile() const {
  return _cur_user != _profiles.end() ? &*_cur_user : nullptr;
}

std::list<CUserProfiles::Profile>::iterator CUserProfiles::Find(const std::string& name) {
  for (auto it = _profiles.begin(); it != _profiles.end(); ++it)
    if (it->name == name) return it;
  return _profiles.end();
}

void CUserProfiles::WriteProfilesBody(std::vector<uint8_t>& out, const std::string& cur_user_name,
                                      std::list<Profile>& profiles) {
  save::OutputArchive ar(out);
  ar.WriteHeader();
  std::string name = cur_user_name;
  ar("_cur_user_name", name);
  ar("_profiles", profiles);
}

void CUserProfiles::ReadProfilesBody(const uint8_t* data, std::size_t size, std::string& cur_user_name,
                                     std::list<Profile>& profiles) {
  save::InputArchive ar(data, size);
  ar.ReadHeader();
  ar("_cur_user_name", cur_user_name);
  ar("_profiles", profiles);
  // A name from the file becomes a path: only our own names pass, each once.
  std::set<std::string> seen;
  for (const Profile& profile : profiles) {
    if (!ParseDataFileName(profile.data_file)) throw save::ArchiveError("data file name not allowed");
    if (!seen.insert(profile.data_file).second) throw save::ArchiveError("data file named twice");
  }
}

namespace {

// The OS's words for the last failure; "unknown reason" when it left none.
std::string ProfilesFailureReason(int error) { return error != 0 ? std::strerror(error) : "unknown reason"; }

// The folder as the OS layer names it: without the trailing separator, "." for none.
std::string ProfilesListFolder(const std::string& save_folder) {
  std::string folder = save_folder;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder.empty() ? std::string(".") : folder;
}

bool ProfilesStartsWith(const std::string& text, const std::string& prefix) {
  return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The player's play mode from a player file: the int32 after the signature and the
// records' opening fields; 0 when the file is too short or the value is not a mode.
int32_t ProfilesScannedPlayMode(const std::vector<uint8_t>& body) {
  constexpr std::size_t kPlayModeOffset = 20;  // file offset 24, after the 4 signature bytes
  if (body.size() < kPlayModeOffset + 4) return 0;
  const uint32_t raw =
      static_cast<uint32_t>(body[kPlayModeOffset]) | static_cast<uint32_t>(body[kPlayModeOffset + 1]) << 8 |
      static_cast<uint32_t>(body[kPlayModeOffset + 2]) << 16 | static_cast<uint32_t>(body[kPlayModeOffset + 3]) << 24;
  const auto mode = static_cast<int32_t>(raw);
  return mode >= 0 && mode <= 2 ? mode : 0;
}

bool ReadWholeDiskFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!kernel::fs.IsAlive()) return false;
  const read_data_ptr data = kernel::fs->ReadFile(path.c_str());
  if (!data) return false;
  const auto* begin = static_cast<const uint8_t*>(data->GetData());
  if (begin != nullptr) bytes.assign(begin, begin + data->GetSize());
  return true;
}

}  // namespace

void CUserProfiles::DeleteStaleTemporaries() {
  if (!os::io.IsAlive()) return;
  std::vector<std::string> names;
  if (!os::io->ListFiles(ProfilesListFolder(_save_folder).c_str(), names)) return;
  const std::string list_prefix = "." + _profiles_file + ".tmp-";
  for (const std::string& name : names) {
    // Only the atomic replace's own names beside our files: ".NAME.tmp-<pid>-<n>".
    bool ours = ProfilesStartsWith(name, list_prefix);
    if (!ours && name.size() > 1 && name[0] == '.') {
      const std::size_t tmp = name.find(".tmp-", 1);
      ours = tmp != std::string::npos && tmp + 5 < name.size() && ParseDataFileName(name.substr(1, tmp - 1));
    }
    if (!ours) continue;
    const std::string path = _save_folder + name;
    if (os::io->DeleteFile(path.c_str())) {
      log::Message("CUserProfiles: removed %s left by an interrupted save", path.c_str());
    } else {
      log::Error("CUserProfiles: can not remove %s left by an interrupted save: %s", path.c_str(),
                 ProfilesFailureReason(errno).c_str());
    }
  }
}

bool CUserProfiles::HasPlayerFiles() const {
  std::vector<std::string> names;
  if (!os::io.IsAlive() || !os::io->ListFiles(ProfilesListFolder(_save_folder).c_str(), names)) return false;
  for (const std::string& name : names)
    if (ParseDataFileName(name)) return true;
  return false;
}

void CUserProfiles::LoadProfiles() {
  _profiles.clear();
  _cur_user = _profiles.end();
  _cur_user_name.clear();
  DeleteStaleTemporaries();

  const std::string path = ProfilesPath();
  if (!kernel::fs->IsFileExist(path.c_str())) {
    // Player files without a list: the list was lost, not a first start.
    if (HasPlayerFiles()) {
      log::Error("CUserProfiles: %s is missing beside player files; rebuilding the list from them", path.c_str());
      RecoverProfiles(false);
      return;
    }
    if (!kernel::fs->ResetFile(path.c_str()))
      ZANT_CRASH(("CUserProfiles: can not open user profiles file: " + path).c_str());
  }
  const read_data_ptr data = kernel::fs->ReadFile(path.c_str());
  if (!data) ZANT_CRASH(("CUserProfiles: can not read user profiles file: " + path).c_str());
  if (!data || data->GetSize() == 0 || data->GetData() == nullptr) {
    if (HasPlayerFiles()) {
      log::Error("CUserProfiles: %s is empty beside player files; rebuilding the list from them", path.c_str());
      RecoverProfiles(false);
    }
    return;
  }

  std::vector<uint8_t> body;
  if (OpenContainer(static_cast<const uint8_t*>(data->GetData()), data->GetSize(), body) != ContainerStatus::Ok) {
    log::Warning("CUserProfile: user profiles file corrupted - invalid signature.");
    RecoverProfiles(true);
    return;
  }
  if (_archive_type != 0) {
    char text[96];
    std::snprintf(text, sizeof text, "CUserProfiles: unknown archive type '%u'", _archive_type);
    ZANT_CRASH(text);
    return;
  }
  std::string cur_user_name;
  std::list<Profile> profiles;
  try {
    ReadProfilesBody(body.data(), body.size(), cur_user_name, profiles);
  } catch (const std::exception& e) {
    log::Warning("CUserProfiles: user profiles file corrupted - %s", e.what());
    RecoverProfiles(true);
    return;
  } catch (...) {
    log::Warning("CUserProfiles: user profiles file corrupted - unknown error");
    RecoverProfiles(true);
    return;
  }
  _profiles = std::move(profiles);
  _cur_user_name = std::move(cur_user_name);
  ChooseCurrent();
}

void CUserProfiles::ChooseCurrent() {
  _cur_user = _profiles.end();
  if (_cur_user_name.empty()) {
    if (!_profiles.empty()) {
      _cur_user = _profiles.begin();
      _cur_user_name = _cur_user->name;
    }
  } else {
    _cur_user = Find(_cur_user_name);
  }
}

void CUserProfiles::RecoverProfiles(bool keep_aside) {
  _profiles.clear();
  _cur_user = _profiles.end();
  _cur_user_name.clear();
  const std::string path = ProfilesPath();
  bool may_write = true;
  if (keep_aside && KeepAside(path).empty()) {
    // The damaged list stays where it is; it is not written over at once.
    may_write = false;
  }

  std::vector<std::string> names;
  if (os::io.IsAlive()) os::io->ListFiles(ProfilesListFolder(_save_folder).c_str(), names);
  std::vector<std::pair<unsigned, std::string>> files;
  for (const std::string& name : names) {
    unsigned number = 0;
    if (ParseDataFileName(name, &number)) files.emplace_back(number, name);
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    Profile profile;
    // A player file holds no name: the player is named after the file.
    const std::string base = "Player " + std::to_string(file.first);
    profile.name = base;
    for (unsigned extra = 2; Find(profile.name) != _profiles.end(); ++extra)
      profile.name = base + " (" + std::to_string(extra) + ")";
    std::vector<uint8_t> body;
    if (ReadContainer(_save_folder + file.second, body) == ContainerStatus::Ok)
      profile.play_mode = ProfilesScannedPlayMode(body);
    profile.data_file = file.second;
    _profiles.push_back(std::move(profile));
  }
  ChooseCurrent();
  log::Error("CUserProfiles: rebuilt the list of players from %u player file(s)",
             static_cast<unsigned>(_profiles.size()));
  if (may_write) SaveProfiles();
}

bool CUserProfiles::WriteProfiles(const std::list<Profile>& profiles) {
  if (_archive_type != 0) {
    char text[96];
    std::snprintf(text, sizeof text, "CUserProfiles: unknown archive type: %u", _archive_type);
    ZANT_CRASH(text);
    return false;
  }
  std::vector<uint8_t> body;
  try {
    std::list<Profile> copy = profiles;
    WriteProfilesBody(body, _cur_user_name, copy);
  } catch (const std::exception& e) {
    log::Warning("CUserProfiles: user profiles file write failure - %s", e.what());
    return false;
  } catch (...) {
    log::Warning("CUserProfiles: user profiles file write failure");
    return false;
  }
  const std::string path = ProfilesPath();
  errno = 0;
  if (WriteContainer(path, [&body](std::vector<uint8_t>& out) {
        out.insert(out.end(), body.begin(), body.end());
        return true;
      }))
    return true;
  log::Error("CUserProfiles: user profiles file write failure - %s: %s; the old file is kept", path.c_str(),
             ProfilesFailureReason(errno).c_str());
  return false;
}

bool CUserProfiles::SaveProfiles() { return WriteProfiles(_profiles); }

void CUserProfiles::SetProfileSerializer(std::unique_ptr<ISerializable> serializer) {
  if (_archive_type != 0) {
    char text[96];
    std::snprintf(text, sizeof text, "CUserProfiles: unknown archive type: %u", _archive_type);
    ZANT_CRASH(text);
    return;
  }
  _profile_serializer = std::move(serializer);
  if (!_profile_serializer) {
    core::ReportFailure(core::failure_crash, true, __FILE__, __LINE__, "_profile_serializer != NULL");
    return;
  }
  _empty_profile.clear();
  if (!_profile_serializer->Save(_empty_profile)) {
    _empty_profile.clear();
    ZANT_CRASH("CUserProfiles: create empty profile failure.");
  }
}

bool CUserProfiles::LoadEmptyProfile() {
  return _profile_serializer && _profile_serializer->Load(_empty_profile.data(), _empty_profile.size());
}

bool CUserProfiles::LoadUserData() {
  if (!_profile_serializer || _cur_user == _profiles.end()) return false;
  const std::string path = DataPath(*_cur_user);
  if (!kernel::fs->IsFileExist(path.c_str()) && !kernel::fs->ResetFile(path.c_str()))
    ZANT_CRASH(("CUserProfiles: can not open user profiles file: " + path).c_str());
  const read_data_ptr data = kernel::fs->ReadFile(path.c_str());
  if (!data) {
    ZANT_CRASH(("CUserProfiles: can not read user data file: " + path).c_str());
    return false;
  }
  if (data->GetSize() == 0 || data->GetData() == nullptr) return LoadEmptyProfile();

  std::vector<uint8_t> body;
  if (OpenContainer(static_cast<const uint8_t*>(data->GetData()), data->GetSize(), body) != ContainerStatus::Ok) {
    log::Warning("CUserProfile: user data file corrupted - invalid signature.");
  } else if (_profile_serializer->Load(body.data(), body.size())) {
    return true;
  } else {
    log::Warning("CUserProfile: user profiles file corrupted - invalid data.");
  }
  // The damaged file moves out of the way before the empty profile can be saved over it.
  KeepAside(path);
  return LoadEmptyProfile();
}

bool CUserProfiles::SaveUserData() {
  if (!_profile_serializer || _cur_user == _profiles.end()) return false;
  const std::string path = DataPath(*_cur_user);
  std::vector<uint8_t> body;
  if (!_profile_serializer->Save(body)) return false;
  errno = 0;
  if (!WriteContainer(path, [&body](std::vector<uint8_t>& out) {
        out.insert(out.end(), body.begin(), body.end());
        return true;
      })) {
    log::Error("CUserProfiles: user data file write failure - %s: %s; the old file is kept", path.c_str(),
               ProfilesFailureReason(errno).c_str());
    return false;
  }
  return SaveProfiles();
}

bool CUserProfiles::SelectCurUser(const std::string& name) {
  if (name.empty()) return false;
  const auto found = Find(name);
  if (found == _profiles.end()) {
    log::Warning("CUserProfiles::SelectCurUser failed - no user \"%s\" found", name.c_str());
    return false;
  }
  // The loaded progress is the only copy of what was not saved: it stays until it is.
  if (_profile_serializer && _cur_user != _profiles.end() && !SaveUserData()) {
    log::Error("CUserProfiles: \"%s\" stays the current player: its data could not be saved", _cur_user->name.c_str());
    return false;
  }
  _cur_user = found;
  _cur_user_name = name;
  return LoadUserData();
}

unsigned CUserProfiles::FreeDataFileNumber(unsigned first) const {
  for (unsigned n = first;; ++n) {
    const std::string name = GetDataFileName(n);
    bool used = false;
    for (const Profile& profile : _profiles) used = used || profile.data_file == name;
    if (!used) return n;
  }
}

bool CUserProfiles::IsDataFileUsed(const std::string& name) const {
  for (const Profile& profile : _profiles)
    if (profile.data_file == name) return true;
  return false;
}

bool CUserProfiles::CreateUser(const std::string& name, bool save) {
  if (Find(name) != _profiles.end()) return false;
  unsigned number = static_cast<unsigned>(_profiles.size()) + 1;
  if (IsDataFileUsed(GetDataFileName(number))) number = FreeDataFileNumber(1);
  if (number > kMaxDataFileNumber) {
    log::Error("CUserProfiles: no free player file name for \"%s\"", name.c_str());
    return false;
  }
  const std::string data_file = GetDataFileName(number);
  const std::string path = _save_folder + data_file;
  // A file no player uses may still hold someone's progress: it is moved, never emptied.
  if (os::io->FileExists(path.c_str()) && KeepAside(path, "orphan").empty()) return false;
  std::FILE* file = os::io->OpenFile(path.c_str(), "wbx");
  if (file == nullptr || !os::io->CloseFile(file)) {
    ZANT_CRASH(("CUserProfiles: can not clear user data file: " + path).c_str());
    return false;
  }
  Profile profile;
  profile.name = name;
  profile.data_file = data_file;
  _profiles.push_back(std::move(profile));
  return save ? SaveProfiles() : true;
}

bool CUserProfiles::Renumber(Profile& profile, const std::string& new_name) {
  const std::string old_path = DataPath(profile);
  const std::string new_path = _save_folder + new_name;
  const auto refuse = [&](const std::string& reason) {
    log::Error("CUserProfiles: can not rename user data file: %s -> %s (%s); the player keeps the old name",
               old_path.c_str(), new_path.c_str(), reason.c_str());
    return false;
  };
  if (IsDataFileUsed(new_name)) return refuse("the new name is in use");
  if (os::io->FileExists(new_path.c_str()) && KeepAside(new_path, "orphan").empty())
    return refuse("the new name is taken");

  // The bytes go to the new name first and the list follows, so at every instant the
  // list names a whole file; the old name goes last.
  const bool had_file = os::io->FileExists(old_path.c_str());
  if (had_file) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeDiskFile(old_path, bytes)) return refuse("the file can not be read");
    errno = 0;
    if (!os::io->ReplaceFile(new_path.c_str(), bytes.data(), static_cast<unsigned>(bytes.size()), kSaveFileMode))
      return refuse(ProfilesFailureReason(errno));
  }
  const std::string old_name = profile.data_file;
  profile.data_file = new_name;
  if (!SaveProfiles()) {
    profile.data_file = old_name;
    if (had_file) os::io->DeleteFile(new_path.c_str());  // the old name still holds the bytes
    return refuse("the list can not be written");
  }
  if (had_file && !os::io->DeleteFile(old_path.c_str()))
    log::Warning("CUserProfiles: can not remove user data file: %s", old_path.c_str());
  return true;
}

bool CUserProfiles::DeleteUser(const std::string& name, bool /*save*/) {
  const auto found = Find(name);
  if (found == _profiles.end()) return false;
  const bool was_current = found == _cur_user;
  const std::string old_cur_name = _cur_user_name;
  const auto next = std::next(found);
  Profile removed = *found;
  if (was_current) {
    _cur_user = _profiles.end();
    _cur_user_name.clear();
  }
  _profiles.erase(found);
  // The list is always written here, whatever save says: files are about to be deleted and
  // renamed, and a list on disk naming them would then point at the wrong bytes.
  if (!SaveProfiles()) {
    const auto back = _profiles.insert(next, removed);
    if (was_current) {
      _cur_user = back;
      _cur_user_name = old_cur_name;
    }
    log::Error("CUserProfiles: \"%s\" is not deleted: the list of players could not be written", name.c_str());
    return false;
  }
  const std::string path = DataPath(removed);
  if (kernel::fs->IsFileExist(path.c_str()) && !os::io->DeleteFile(path.c_str()))
    log::Warning("CUserProfiles: can not remove user data file: %s", path.c_str());

  unsigned n = 1;
  for (Profile& profile : _profiles) {
    const std::string wanted = GetDataFileName(n++);
    if (profile.data_file != wanted) Renumber(profile, wanted);
  }
  return true;
}

void CUserProfiles::SetCryptFuncs(UserDataCrypt encrypt, UserDataCrypt decrypt) {
  _encrypt_func = std::move(encrypt);
  _decrypt_func = std::move(decrypt);
}

const UserDataCrypt& CUserProfiles::ConfiguredScrambler() {
  if (!_configured) {
    const std::optional<UserDataScrambleKey> key = ConfiguredUserDataScrambleKey();
    _configured = key ? MakeUserDataScrambler(*key) : UserDataCrypt();
  }
  return *_configured;
}

const UserDataCrypt& CUserProfiles::EncryptFunc() { return _encrypt_func ? _encrypt_func : ConfiguredScrambler(); }

const UserDataCrypt& CUserProfiles::DecryptFunc() { return _decrypt_func ? _decrypt_func : ConfiguredScrambler(); }

bool CUserProfiles::CheckSignature(const uint8_t* data, std::size_t size) {
  return data != nullptr && size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool CUserProfiles::CheckSignature(IReadData* data) {
  return data != nullptr && CheckSignature(static_cast<const uint8_t*>(data->GetData()), data->GetSize());
}

read_data_ptr CUserProfiles::DecryptData(const read_data_ptr& data) {
  // Without a key a scrambled file cannot be read: it is refused like a damaged one.
  const UserDataCrypt& decrypt = DecryptFunc();
  if (!decrypt || !data || !kernel::fs.IsAlive()) return read_data_ptr();
  const unsigned size = data->GetSize();
  const void* bytes = data->GetData();
  core::ref_ptr<core::buffer> copy(new core::buffer(size));
  if (size > 0 && bytes != nullptr) std::memcpy(copy->GetData(), bytes, size);
  decrypt(copy->GetData(), size);
  return kernel::fs->ReadBuffer(copy);
}

bool CUserProfiles::BuildContainer(const std::function<bool(std::vector<uint8_t>&)>& append_body,
                                   std::vector<uint8_t>& out) {
  out.assign(kSignature, kSignature + sizeof kSignature);
  if (!append_body || !append_body(out)) return false;
  if (_encrypt) {
    const UserDataCrypt& encrypt = EncryptFunc();
    if (encrypt) {
      encrypt(out.data(), out.size());
    } else if (!_plain_logged) {
      _plain_logged = true;
      log::Error("CUserProfiles: no scramble key; saving player data unscrambled.");
    }
  }
  return true;
}

bool CUserProfiles::WriteContainer(const std::string& path,
                                   const std::function<bool(std::vector<uint8_t>&)>& append_body) {
  std::vector<uint8_t> image;
  if (!BuildContainer(append_body, image) || !os::io.IsAlive()) return false;
  if (image.size() > 0xFFFFFFFFu) return false;
  return os::io->ReplaceFile(path.c_str(), image.data(), static_cast<unsigned>(image.size()), kSaveFileMode);
}

CUserProfiles::ContainerStatus CUserProfiles::OpenContainer(const uint8_t* data, std::size_t size,
                                                            std::vector<uint8_t>& body) {
  body.clear();
  if (data == nullptr || size == 0) return ContainerStatus::Unreadable;
  if (CheckSignature(data, size)) {
    body.assign(data + sizeof kSignature, data + size);
    return ContainerStatus::Ok;
  }
  const UserDataCrypt& decrypt = DecryptFunc();
  if (!decrypt) return ContainerStatus::BadSignature;
  std::vector<uint8_t> copy(data, data + size);
  decrypt(copy.data(), copy.size());
  if (!CheckSignature(copy.data(), copy.size())) return ContainerStatus::BadSignature;
  body.assign(copy.begin() + sizeof kSignature, copy.end());
  return ContainerStatus::Ok;
}

CUserProfiles::ContainerStatus CUserProfiles::ReadContainer(const std::string& path, std::vector<uint8_t>& body) {
  body.clear();
  if (!kernel::fs.IsAlive()) return ContainerStatus::Unreadable;
  read_data_ptr data = kernel::fs->ReadFile(path.c_str());
  if (!data || data->GetSize() == 0 || data->GetData() == nullptr) return ContainerStatus::Unreadable;
  if (!CheckSignature(data.get())) {
    data = DecryptData(data);
    if (!CheckSignature(data.get())) return ContainerStatus::BadSignature;
  }
  const auto* bytes = static_cast<const uint8_t*>(data->GetData());
  body.assign(bytes + sizeof kSignature, bytes + data->GetSize());
  return ContainerStatus::Ok;
}

bool CUserProfiles::LoadBody(const uint8_t* data, std::size_t size, const std::function<void(save::Archive&)>& visit) {
  try {
    save::InputArchive ar(data, size);
    visit(ar);
    return true;
  } catch (const std::exception& e) {
    log::Error("CUserProfiles: profile load failure - %s", e.what());
  } catch (...) {
    log::Error("CUserProfiles: profile load unknown failure");
  }
  return false;
}

bool CUserProfiles::SaveBody(std::vector<uint8_t>& out, const std::function<void(save::Archive&)>& visit) {
  try {
    save::OutputArchive ar(out);
    visit(ar);
    return true;
  } catch (const std::exception& e) {
    log::Error("CUserProfiles: profile save failure - %s", e.what());
  } catch (...) {
    log::Error("CUserProfiles: profile save unknown failure");
  }
  return false;
}
