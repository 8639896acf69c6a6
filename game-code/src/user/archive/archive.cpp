#include "user/archive/archive.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace save {
namespace {

// Little-endian whatever the host: numbers go through their unsigned form.
template <class U>
void ArchiveStoreLe(U v, uint8_t* out) {
  for (std::size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <class U>
U ArchiveLoadLe(const uint8_t* in) {
  U v = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
  return v;
}

std::string ArchiveQuoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

Archive::Archive(bool loading) : _loading(loading) { _met.fill(-1); }

Archive::~Archive() = default;

uint8_t Archive::Preamble(SavedClass cls) {
  const auto i = static_cast<unsigned>(cls);
  if (i >= kSavedClassCount || PreambleKindOf(cls) == PreambleKind::None) return 0;
  if (_met[i] >= 0) return static_cast<uint8_t>(_met[i]);
  const std::size_t at = Offset();
  uint8_t bytes[2] = {0, ClassVersionOf(cls)};
  Raw(bytes, 2);
  // The tracking byte is ignored when read: nothing in these files is saved through a pointer.
  _met[i] = bytes[1];
  if (_trace) _trace->OnPreamble(at, cls, bytes[1]);
  return bytes[1];
}

void Archive::Count(const char* name, uint32_t& count, std::size_t min_element_size) {
  Value(name, count);
  if (_loading && min_element_size > 0 && count > Left() / min_element_size) throw ArchiveError(kStreamError);
}

void Archive::ItemVersion(uint32_t& version) {
  uint8_t bytes[4];
  ArchiveStoreLe<uint32_t>(version, bytes);
  Raw(bytes, 4);
  version = ArchiveLoadLe<uint32_t>(bytes);
}

uint32_t Archive::ArrayCount(const char* name, std::size_t capacity, std::size_t element_size) {
  uint32_t count = static_cast<uint32_t>(capacity);
  Value(name, count);
  if (_loading) {
    if (count > capacity) throw ArchiveError(kArraySizeTooShort);
    if (count > Left() / element_size) throw ArchiveError(kStreamError);
  }
  return count;
}

#define SAVE_ARCHIVE_INTEGER(T, U, FMT)              \
  void Archive::Value(const char* name, T& value) {  \
    const std::size_t at = Offset();                 \
    uint8_t bytes[sizeof(T)];                        \
    ArchiveStoreLe<U>(static_cast<U>(value), bytes); \
    Raw(bytes, sizeof(T));                           \
    value = static_cast<T>(ArchiveLoadLe<U>(bytes)); \
    if (_trace) {                                    \
      char text[32];                                 \
      std::snprintf(text, sizeof text, FMT, value);  \
      _trace->OnValue(at, name, text);               \
    }                                                \
  }

SAVE_ARCHIVE_INTEGER(int8_t, uint8_t, "%" PRId8)
SAVE_ARCHIVE_INTEGER(uint8_t, uint8_t, "%" PRIu8)
SAVE_ARCHIVE_INTEGER(int16_t, uint16_t, "%" PRId16)
SAVE_ARCHIVE_INTEGER(uint16_t, uint16_t, "%" PRIu16)
SAVE_ARCHIVE_INTEGER(int32_t, uint32_t, "%" PRId32)
SAVE_ARCHIVE_INTEGER(uint32_t, uint32_t, "%" PRIu32)
SAVE_ARCHIVE_INTEGER(int64_t, uint64_t, "%" PRId64)
SAVE_ARCHIVE_INTEGER(uint64_t, uint64_t, "%" PRIu64)
#undef SAVE_ARCHIVE_INTEGER

void Archive::Value(const char* name, bool& value) {
  const std::size_t at = Offset();
  uint8_t byte = value ? 1 : 0;
  Raw(&byte, 1);
  value = byte != 0;
  if (_trace) _trace->OnValue(at, name, value ? "true" : "false");
}

void Archive::Value(const char* name, float& value) {
  const std::size_t at = Offset();
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  uint8_t bytes[4];
  ArchiveStoreLe<uint32_t>(bits, bytes);
  Raw(bytes, 4);
  bits = ArchiveLoadLe<uint32_t>(bytes);
  std::memcpy(&value, &bits, 4);
  if (_trace) {
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    _trace->OnValue(at, name, text);
  }
}

void Archive::Value(const char* name, double& value) {
  const std::size_t at = Offset();
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  uint8_t bytes[8];
  ArchiveStoreLe<uint64_t>(bits, bytes);
  Raw(bytes, 8);
  bits = ArchiveLoadLe<uint64_t>(bytes);
  std::memcpy(&value, &bits, 8);
  if (_trace) {
    char text[48];
    std::snprintf(text, sizeof text, "%.17g", value);
    _trace->OnValue(at, name, text);
  }
}

void Archive::Value(const char* name, std::string& value) {
  const std::size_t at = Offset();
  IArchiveTrace* const trace = _trace;
  _trace = nullptr;  // one line for the string, not one for its length
  uint32_t length = static_cast<uint32_t>(value.size());
  try {
    Count(name, length, 1);
  } catch (...) {
    _trace = trace;
    throw;
  }
  _trace = trace;
  if (_loading) value.resize(length);  // checked against the bytes left
  if (length > 0) Raw(&value[0], length);
  if (_trace) _trace->OnValue(at, name, ArchiveQuoted(value));
}

Archive& Archive::operator()(const char* name, Secret secret) {
  IArchiveTrace* const trace = _trace;
  const std::size_t at = Offset();
  _trace = nullptr;  // the value itself never reaches a trace
  try {
    Value(name, secret.value);
  } catch (...) {
    _trace = trace;
    throw;
  }
  _trace = trace;
  if (_trace) _trace->OnValue(at, name, "length " + std::to_string(secret.value.size()));
  return *this;
}

void Archive::Uuid(const char* name, uint8_t (&bytes)[16]) {
  const std::size_t at = Offset();
  Raw(bytes, 16);
  if (_trace) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
      if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
      text += kDigits[bytes[i] >> 4];
      text += kDigits[bytes[i] & 15];
    }
    _trace->OnValue(at, name, text);
  }
}

void Archive::Uuid(const char* name, std::array<uint8_t, 16>& bytes) {
  uint8_t raw[16];
  std::memcpy(raw, bytes.data(), 16);
  Uuid(name, raw);
  std::memcpy(bytes.data(), raw, 16);
}

}  // namespace save
