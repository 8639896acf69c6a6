/*
 * Holds the parts of the save codec that need no templates: buffer growth, class preambles, UUIDs
 * and the text forms handed to a trace. While writing, the output vector is grown ahead of the
 * cursor and cut back by Settle when the outermost visit ends. Values pass through Raw or the
 * header's helpers, and the trace is told afterwards, with the offset taken before the bytes
 * moved.
 */
#include "user/archive/archive.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace save {
namespace {

std::string ArchiveQuoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    // Quotes and backslashes are escaped to keep the text unambiguous; bytes outside printable
    // ASCII become hex, so a line feed prints as \x0A and UTF-8 text is escaped byte by byte.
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

// Null data counts as empty whatever the size, so the first read of a value throws.
Archive::Archive(const uint8_t* data, std::size_t size) : _loading(true), _in(data), _end(data ? size : 0) {
  _met.fill(-1);
}

// Writing goes on after whatever out already holds; _start remembers that point, so offsets count
// from this archive's first byte.
Archive::Archive(std::vector<uint8_t>& out)
    : _loading(false), _out(&out), _room(out.data()), _pos(out.size()), _end(out.size()), _start(out.size()) {
  _met.fill(-1);
}

Archive::~Archive() = default;

void Archive::StreamError() { throw ArchiveError(kStreamError); }

void Archive::ArraySizeTooShort() { throw ArchiveError(kArraySizeTooShort); }

void Archive::Grow(std::size_t size) {
  // At least double, and use whatever the vector already holds room for.
  const std::size_t want = std::max({_pos + size, _out->capacity(), 2 * _out->size() + 256});
  // With 100 bytes written, a full vector of 100 and 8 more needed, the size becomes 456, the
  // largest of 108, 100 and 456.
  _out->resize(want);
  _room = _out->data();
  _end = _out->size();
}

void Archive::Settle() {
  _out->resize(_pos);
  _room = _out->data();
  _end = _pos;
}

uint8_t Archive::FirstPreamble(SavedClass cls) {
  const auto i = static_cast<unsigned>(cls);
  // Such a class takes no bytes in the file and is not marked as met.
  if (i >= kSavedClassCount || PreambleKindOf(cls) == PreambleKind::None) return 0;
  const std::size_t at = Offset();
  // When writing, Raw stores this pair; when reading, it overwrites it, so bytes[1] ends up as the
  // version in force either way.
  uint8_t bytes[2] = {0, ClassVersionOf(cls)};
  Raw(bytes, 2);
  // The tracking byte is ignored when read: nothing in these files is saved through a pointer.
  _met[i] = bytes[1];
  if (_trace) _trace->OnPreamble(at, cls, bytes[1]);
  return bytes[1];
}

void Archive::TraceSigned(std::size_t at, const char* name, int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  _trace->OnValue(at, name, text);
}

void Archive::TraceUnsigned(std::size_t at, const char* name, uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRIu64, value);
  _trace->OnValue(at, name, text);
}

void Archive::TraceFloat(std::size_t at, const char* name, float value) {
  char text[48];
  // Nine significant digits are enough to tell any two floats apart; doubles need the seventeen
  // used below.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  _trace->OnValue(at, name, text);
}

void Archive::TraceDouble(std::size_t at, const char* name, double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.17g", value);
  _trace->OnValue(at, name, text);
}

void Archive::TraceBool(std::size_t at, const char* name, bool value) {
  _trace->OnValue(at, name, value ? "true" : "false");
}

void Archive::TraceString(std::size_t at, const char* name, const std::string& value) {
  _trace->OnValue(at, name, ArchiveQuoted(value));
}

Archive& Archive::operator()(const char* name, Secret secret) {
  const Visiting visiting(*this);
  const std::size_t at = Offset();
  Text(secret.value);  // the value itself never reaches a trace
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
      // Hyphens before these bytes give the usual 8-4-4-4-12 grouping of digits.
      if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
      text += kDigits[bytes[i] >> 4];
      text += kDigits[bytes[i] & 15];
    }
    _trace->OnValue(at, name, text);
  }
}

void Archive::Uuid(const char* name, std::array<uint8_t, 16>& bytes) {
  // The other overload takes a plain array, so the bytes go through a copy; when writing, copying
  // back changes nothing.
  uint8_t raw[16];
  std::memcpy(raw, bytes.data(), 16);
  Uuid(name, raw);
  std::memcpy(bytes.data(), raw, 16);
}

}  // namespace save
