// What a failed read or write throws; its text is what the load and save failure lines show.
#pragma once

#include <stdexcept>
#include <string>

namespace save {

// The texts a reader can meet.
constexpr const char* kStreamError = "stream error";
constexpr const char* kArraySizeTooShort = "array size too short";
constexpr const char* kInvalidSignature = "invalid signature";
constexpr const char* kUnsupportedVersion = "unsupported version";
constexpr const char* kIncompatibleFormat = "incompatible native format";

class ArchiveError : public std::runtime_error {
public:
  explicit ArchiveError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace save
