// The players' store: this part holds the save file container (signature, optional
// scrambling, atomic write) and the serializer through which the player's data reaches
// the game objects. The profile list and its operations join it later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kernel/IReadData.h"
#include "user/user_data_scrambler.h"

namespace save {
class Archive;
}

class CUserProfiles {
public:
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

  CUserProfiles();
  ~CUserProfiles();
  CUserProfiles(const CUserProfiles&) = delete;
  CUserProfiles& operator=(const CUserProfiles&) = delete;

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
