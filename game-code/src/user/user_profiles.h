// The players' store: the list of players ("profiles.dat"), the current player, and each
// player's data file in the save folder, written through the save file container
// (signature, optional scrambling, atomic replace). The player's data reaches the game
// objects through the profile serializer the game hands over at the end of its start-up.
//
// What is on disk is never lost to a bad read: a damaged file is kept aside under a new
// name before anything replaces it, and the list is rebuilt from the player files beside
// it. File names read from the list must be "N.dat" (N 1..9999), so no name leads out of
// the save folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kernel/IReadData.h"
#include "user/archive/saved_class.h"
#include "user/user_data_scrambler.h"

namespace save {
class Archive;
}

class CUserProfiles {
public:
  // Transforms the bytes in place; empty means the scrambler with the configured key.
  using CryptFunc = UserDataCrypt;

  // One player.
  struct Profile {
    std::string name;       // as typed
    int32_t play_mode = 0;  // 0 none, 1 timed, 2 timeless
    std::string data_file;  // the player's file in the save folder
  };

  // What the store knows of the player's data: an archive body without signature or header.
  class ISerializable {
  public:
    virtual bool Load(const uint8_t* data, std::size_t size) = 0;
    // Appends the body to out.
    virtual bool Save(std::vector<uint8_t>& out) = 0;
    virtual ~ISerializable() = default;
  };

  // Reads and writes the root under the name "ProfileData"; Root has a visiting function
  // `Serialize(save::Archive&, Root&)`. Failures are logged here and answered false. Where
  // one is made, include "user/archive/archive.h" and the root's visiting function.
  template <class Root>
  class profile_serializer final : public ISerializable {
  public:
    explicit profile_serializer(Root* root) : _root(root) {}
    bool Load(const uint8_t* data, std::size_t size) override {
      return LoadBody(data, size, [this](save::Archive& ar) { VisitRoot(ar, *_root); });
    }
    bool Save(std::vector<uint8_t>& out) override {
      return SaveBody(out, [this](save::Archive& ar) { VisitRoot(ar, *_root); });
    }

  private:
    Root* _root;  // not owned
  };

  enum class ContainerStatus {
    Ok,
    Unreadable,    // missing, unreadable or empty
    BadSignature,  // neither plain nor unscrambled does it start with the signature
  };

  static constexpr uint8_t kSignature[4] = {'Z', 'O', 'L', 'V'};
  // Files created by WriteContainer: only the player may read them (a player file may
  // hold the remembered password).
  static constexpr unsigned kSaveFileMode = 0600;

  // A store without a folder: the container and the serializer only (tools, tests).
  CUserProfiles();
  // archive_type must be 0 (the binary archive). save_folder ends with a separator.
  // Loads the list at once (LoadProfiles).
  CUserProfiles(uint32_t archive_type, const std::string& save_folder, const std::string& profiles_file, bool encrypt,
                CryptFunc encrypt_func, CryptFunc decrypt_func);
  // Saves nothing.
  ~CUserProfiles();
  CUserProfiles(const CUserProfiles&) = delete;
  CUserProfiles& operator=(const CUserProfiles&) = delete;

  // --- The profile list and the current player's data.

  // Deletes stale temporary files of interrupted saves, reads the list and chooses the
  // current player; a damaged list is kept aside and rebuilt from the player files.
  void LoadProfiles();
  // Writes the list; false (with an error naming the file and the reason) leaves the
  // old file as it was.
  bool SaveProfiles();
  // Hands over the game object whose saved members make the player's data, and takes the
  // empty profile (the state of a new player) from it. Game has `SaveRoot GetSaveRoot()`;
  // where this is called, include "user/archive/archive.h" and "user/save_root.h".
  template <class Game>
  void SetProfileData(Game* game) {
    SetProfileSerializer(std::unique_ptr<ISerializable>(new game_serializer<Game>(game)));
  }
  // Takes the serializer and the empty profile from it (fatal when it cannot save).
  void SetProfileSerializer(std::unique_ptr<ISerializable> serializer);
  bool HasProfileData() const { return _profile_serializer != nullptr; }
  // Reads the current player's file into the game objects; a damaged one is kept aside
  // and the empty profile loaded. False without a serializer or a current player.
  bool LoadUserData();
  // Writes the current player's file, then the list.
  bool SaveUserData();
  // Saves the current player, then makes name current and loads its data. False, keeping
  // the current player, when that save fails.
  bool SelectCurUser(const std::string& name);
  // Appends a player with a new, empty data file; never empties an existing file.
  bool CreateUser(const std::string& name, bool save);
  // Removes the first player of that name and its file; the files after it move down one
  // number so that every player always points at a whole file of its own.
  bool DeleteUser(const std::string& name, bool save);

  std::string GetCurUserName() const;
  unsigned GetUserCount() const;
  std::string GetUserName(unsigned index) const;
  int GetUserPlayMode(unsigned index) const;
  void SetCurUserPlayMode(int mode);
  void GetUserNames(std::vector<std::string>& names) const;

  static constexpr unsigned kMaxDataFileNumber = 9999;
  // "N.dat" for the n-th player (from 1).
  static std::string GetDataFileName(unsigned n);
  // True for "N.dat" with N 1..9999 written without leading zeros; number gets N.
  static bool ParseDataFileName(const std::string& name, unsigned* number = nullptr);

  const std::string& GetSaveFolder() const { return _save_folder; }
  const std::string& GetProfilesFile() const { return _profiles_file; }
  const std::list<Profile>& GetProfiles() const { return _profiles; }
  // The current player's position, null when there is none.
  const Profile* GetCurProfile() const;

  // The list's body after the header: the stored current name, then the profiles. Throws
  // save::ArchiveError on a failure; Read also on an unsafe or repeated data file name.
  static void WriteProfilesBody(std::vector<uint8_t>& out, const std::string& cur_user_name,
                                std::list<Profile>& profiles);
  static void ReadProfilesBody(const uint8_t* data, std::size_t size, std::string& cur_user_name,
                               std::list<Profile>& profiles);

  // --- The save file container.

  // Whether saves are written scrambled; reading accepts both either way.
  void SetEncrypt(bool encrypt) { _encrypt = encrypt; }
  bool IsEncrypt() const { return _encrypt; }
  // Empty functions mean the scrambler with the configured key.
  void SetCryptFuncs(UserDataCrypt encrypt, UserDataCrypt decrypt);

  // True when the data holds at least the 4 signature bytes and starts with them.
  static bool CheckSignature(const uint8_t* data, std::size_t size);
  static bool CheckSignature(zant::IReadData* data);
  // A stream over an unscrambled copy of the data; null when there is no decrypt function.
  zant::read_data_ptr DecryptData(const zant::read_data_ptr& data);

  // Builds signature + body (from append_body, which answers false on failure), scrambles
  // it when saves are scrambled, and replaces the file atomically: on any failure the old
  // file stays whole and the answer is false.
  bool WriteContainer(const std::string& path, const std::function<bool(std::vector<uint8_t>&)>& append_body);
  // The file image WriteContainer would write.
  bool BuildContainer(const std::function<bool(std::vector<uint8_t>&)>& append_body, std::vector<uint8_t>& out);
  // Reads the file through the file system; on Ok, body holds the bytes after the signature.
  ContainerStatus ReadContainer(const std::string& path, std::vector<uint8_t>& body);
  // The same over bytes already in memory.
  ContainerStatus OpenContainer(const uint8_t* data, std::size_t size, std::vector<uint8_t>& body);

  // The player file's body through the serializer, with its failure lines.
  static bool LoadBody(const uint8_t* data, std::size_t size, const std::function<void(save::Archive&)>& visit);
  static bool SaveBody(std::vector<uint8_t>& out, const std::function<void(save::Archive&)>& visit);

private:
  template <class Ar, class Root>
  static void VisitRoot(Ar& ar, Root& root) {
    ar("ProfileData", root);
  }

  // Visits the game's save root, taken afresh at each load and save.
  template <class Game>
  class game_serializer final : public ISerializable {
  public:
    explicit game_serializer(Game* game) : _game(game) {}
    bool Load(const uint8_t* data, std::size_t size) override {
      auto root = _game->GetSaveRoot();
      return profile_serializer<decltype(root)>(&root).Load(data, size);
    }
    bool Save(std::vector<uint8_t>& out) override {
      auto root = _game->GetSaveRoot();
      return profile_serializer<decltype(root)>(&root).Save(out);
    }

  private:
    Game* _game;  // not owned
  };

  std::string ProfilesPath() const { return _save_folder + _profiles_file; }
  std::string DataPath(const Profile& profile) const { return _save_folder + profile.data_file; }
  std::list<Profile>::iterator Find(const std::string& name);
  void ChooseCurrent();
  void DeleteStaleTemporaries();
  // Keeps the damaged list aside and rebuilds it from the player files in the folder.
  // keep_aside: the list file exists and is damaged.
  void RecoverProfiles(bool keep_aside);
  bool LoadEmptyProfile();
  bool WriteProfiles(const std::list<Profile>& profiles);
  // The smallest N with no profile on N.dat, from first on.
  unsigned FreeDataFileNumber(unsigned first) const;
  bool IsDataFileUsed(const std::string& name) const;
  bool HasPlayerFiles() const;
  // Moves one player's file to its place in the list; false keeps the old name.
  bool Renumber(Profile& profile, const std::string& new_name);

  uint32_t _archive_type = 0;
  std::string _save_folder;
  std::string _profiles_file;
  std::list<Profile> _profiles;
  std::string _cur_user_name;
  std::list<Profile>::iterator _cur_user = _profiles.end();
  std::unique_ptr<ISerializable> _profile_serializer;
  std::vector<uint8_t> _empty_profile;

  // The function in force: the one set, or the configured scrambler (empty without a key).
  const UserDataCrypt& EncryptFunc();
  const UserDataCrypt& DecryptFunc();
  const UserDataCrypt& ConfiguredScrambler();

  bool _encrypt = false;
  UserDataCrypt _encrypt_func;
  UserDataCrypt _decrypt_func;
  std::optional<UserDataCrypt> _configured;  // resolved once: one error line at most
  bool _plain_logged = false;
};

SAVE_RECORD_CLASS(CUserProfiles::Profile, Profile)
void Serialize(save::Archive& ar, CUserProfiles::Profile& profile);
