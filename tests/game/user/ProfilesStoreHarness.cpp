/*
 * Plants a profile list and a player file in a folder, runs the profile store over them and
 * reports the first broken promise as text, or an empty string. Snapshots of the folder from
 * before and after the store's run are compared, so a file may change only if its old bytes
 * survive in a copy beside it. The file and kernel services must already be published, and the
 * folder path must end in a slash because names are appended to it directly.
 */
#include "ProfilesStoreHarness.h"

#include <map>
#include <set>
#include <vector>

#include "ProfilesTestGame.h"
#include "core/crush_exception.h"
#include "kernel/IFileSystem.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "user/archive/archive.h"
#include "user/user_data_scrambler.h"
#include "user/user_profiles.h"

namespace zant::test {
namespace {

using StoreHarnessBytes = std::vector<uint8_t>;

UserDataCrypt StoreHarnessCrypt() {
  UserDataScrambleKey key;
  key.word = 0x9E3779B9u;
  key.tail = {0x5A, 0xC3, 0x3C, 0xA5};
  return MakeUserDataScrambler(key);
}

// The file is closed even after a short write, and a failed close also counts as failure. Size 0
// skips the write and leaves an empty file.
bool StoreHarnessWrite(const std::string& path, const uint8_t* data, std::size_t size) {
  std::FILE* file = os::io->OpenFile(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = size == 0 || os::io->WriteFile(data, 1, static_cast<unsigned>(size), file) == size;
  return os::io->CloseFile(file) && written;
}

// A file that can't be read still gets an entry, with empty bytes, so its name takes part in the
// later checks.
std::map<std::string, StoreHarnessBytes> StoreHarnessFiles(const std::string& folder) {
  std::map<std::string, StoreHarnessBytes> files;
  std::vector<std::string> names;
  std::string listed = folder;
  if (listed.size() > 1 && listed.back() == '/') listed.pop_back();
  os::io->ListFiles(listed.c_str(), names);
  for (const std::string& name : names) {
    StoreHarnessBytes& bytes = files[name];
    const read_data_ptr data = kernel::fs->ReadFile((folder + name).c_str());
    if (data && data->GetData() != nullptr) {
      const auto* begin = static_cast<const uint8_t*>(data->GetData());
      bytes.assign(begin, begin + data->GetSize());
    }
  }
  return files;
}

// The added 9 and 8 are the lengths of the two suffixes: for "1.dat" the first 14 characters must
// be "1.dat.corrupt-", and whatever follows is ignored.
bool StoreHarnessIsCopyOf(const std::string& name, const std::string& original) {
  return name.compare(0, original.size() + 9, original + ".corrupt-") == 0 ||
         name.compare(0, original.size() + 8, original + ".orphan-") == 0;
}

}  // namespace

std::string CheckProfilesStoreInput(const std::string& folder, const uint8_t* list, std::size_t list_size,
                                    const uint8_t* player, std::size_t player_size) {
  if (!StoreHarnessWrite(folder + "profiles.dat", list, list_size)) return "the list could not be prepared";
  if (player_size > 0 && !StoreHarnessWrite(folder + "1.dat", player, player_size))
    return "the player file could not be prepared";
  const std::map<std::string, StoreHarnessBytes> before = StoreHarnessFiles(folder);

  // Declared before the store, so it outlives the store that holds its address.
  ProfilesTestGame game;
  try {
    CUserProfiles store(0, folder, "profiles.dat", true, StoreHarnessCrypt(), StoreHarnessCrypt());
    std::set<std::string> files;
    for (const CUserProfiles::Profile& profile : store.GetProfiles()) {
      if (!CUserProfiles::ParseDataFileName(profile.data_file)) return "a profile names a file not its own";
      if (!files.insert(profile.data_file).second) return "two profiles share a file";
    }
    store.SetProfileData(&game);
    store.LoadUserData();

    std::list<CUserProfiles::Profile> held = store.GetProfiles();
    StoreHarnessBytes body;
    CUserProfiles::WriteProfilesBody(body, store.GetCurUserName(), held);
    std::string name_back;
    std::list<CUserProfiles::Profile> back;
    CUserProfiles::ReadProfilesBody(body.data(), body.size(), name_back, back);
    // The loop below stops only at the end of `back`, so equal sizes keep `b` from running past
    // `held`.
    if (back.size() != held.size()) return "the list held does not read back";
    for (auto a = back.begin(), b = held.begin(); a != back.end(); ++a, ++b)
      if (a->name != b->name || a->play_mode != b->play_mode || a->data_file != b->data_file)
        return "the list held does not read back";
  } catch (const core::crush_exception&) {
    return "a fatal error";
  } catch (const std::exception& e) {
    return std::string("an exception: ") + e.what();
  }

  const std::map<std::string, StoreHarnessBytes> after = StoreHarnessFiles(folder);
  for (const auto& [name, bytes] : before) {
    // An empty file has no bytes to lose.
    if (bytes.empty()) continue;
    const auto same = after.find(name);
    if (same != after.end() && same->second == bytes) continue;
    bool kept = false;
    for (const auto& [other, other_bytes] : after)
      kept = kept || (StoreHarnessIsCopyOf(other, name) && other_bytes == bytes);
    if (!kept) return name + " changed without a copy kept aside";
  }
  // New names are accepted only as the list, a well-formed data file or a copy of a file present
  // before.
  for (const auto& [name, bytes] : after) {
    if (name == "profiles.dat" || CUserProfiles::ParseDataFileName(name)) continue;
    bool copy = false;
    for (const auto& [original, original_bytes] : before) copy = copy || StoreHarnessIsCopyOf(name, original);
    if (!copy) return "a stray file appeared: " + name;
  }
  return std::string();
}

}  // namespace zant::test
