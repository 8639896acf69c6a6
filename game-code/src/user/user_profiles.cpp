/*
 * Stores player data in a container of four signature bytes followed by an archive body, scrambled
 * as a whole when that is switched on. Writing builds the full image in memory and then replaces
 * the file in one call. Reading looks for the signature in the bytes as they are and, failing
 * that, in an unscrambled copy, so both forms load whatever the write setting is. LoadBody and
 * SaveBody run a visiting function over the body and turn exceptions into a log line and false.
 */
#include "user/user_profiles.h"

#include <cstring>
#include <exception>

#include "core/buffer.h"
#include "kernel/IFileSystem.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "os/IOsIo.h"
#include "os/os.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"

using namespace zant;

CUserProfiles::CUserProfiles() = default;
CUserProfiles::~CUserProfiles() = default;

void CUserProfiles::SetCryptFuncs(UserDataCrypt encrypt, UserDataCrypt decrypt) {
  _encrypt_func = std::move(encrypt);
  _decrypt_func = std::move(decrypt);
}

// An empty result is remembered as well, so the key is looked up once per store and a key
// configured after the first use goes unnoticed.
const UserDataCrypt& CUserProfiles::ConfiguredScrambler() {
  if (!_configured) {
    const std::optional<UserDataScrambleKey> key = ConfiguredUserDataScrambleKey();
    _configured = key ? MakeUserDataScrambler(*key) : UserDataCrypt();
  }
  return *_configured;
}

// Each direction falls back on its own: setting only one function leaves the other with the
// configured scrambler.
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
  // The bytes are unscrambled in a copy because the caller's data is shared and must stay as read.
  core::ref_ptr<core::buffer> copy(new core::buffer(size));
  if (size > 0 && bytes != nullptr) std::memcpy(copy->GetData(), bytes, size);
  decrypt(copy->GetData(), size);
  return kernel::fs->ReadBuffer(copy);
}

bool CUserProfiles::BuildContainer(const std::function<bool(std::vector<uint8_t>&)>& append_body,
                                   std::vector<uint8_t>& out) {
  out.assign(kSignature, kSignature + sizeof kSignature);
  // The signature is already in out, so append_body has to add behind it and not assign. After a
  // false answer out may hold a partial image and must not be used.
  if (!append_body || !append_body(out)) return false;
  if (_encrypt) {
    const UserDataCrypt& encrypt = EncryptFunc();
    if (encrypt) {
      // The signature is scrambled along with the body; that is how a reader tells a scrambled
      // file from a plain one.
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
  // ReplaceFile takes an unsigned size, and the cast below would cut a larger one short.
  if (image.size() > 0xFFFFFFFFu) return false;
  return os::io->ReplaceFile(path.c_str(), image.data(), static_cast<unsigned>(image.size()), kSaveFileMode);
}

CUserProfiles::ContainerStatus CUserProfiles::OpenContainer(const uint8_t* data, std::size_t size,
                                                            std::vector<uint8_t>& body) {
  body.clear();
  if (data == nullptr || size == 0) return ContainerStatus::Unreadable;
  if (CheckSignature(data, size)) {
    // Data of exactly four bytes gives Ok with an empty body, so callers can't take Ok to mean
    // that there is something to load.
    body.assign(data + sizeof kSignature, data + size);
    return ContainerStatus::Ok;
  }
  const UserDataCrypt& decrypt = DecryptFunc();
  if (!decrypt) return ContainerStatus::BadSignature;
  std::vector<uint8_t> copy(data, data + size);
  decrypt(copy.data(), copy.size());
  // The signature is the only test of the unscrambling: a wrong key and a damaged start both end
  // as BadSignature.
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
    // This may give null, for example without a key; CheckSignature answers false for null, so
    // that case ends as BadSignature too.
    data = DecryptData(data);
    if (!CheckSignature(data.get())) return ContainerStatus::BadSignature;
  }
  const auto* bytes = static_cast<const uint8_t*>(data->GetData());
  body.assign(bytes + sizeof kSignature, bytes + data->GetSize());
  return ContainerStatus::Ok;
}

// Nothing is rolled back after an exception: what visit had already changed in the game objects
// stays changed when the answer is false.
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
