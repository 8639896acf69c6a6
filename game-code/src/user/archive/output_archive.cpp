#include "user/archive/output_archive.h"

#include <cstring>

namespace save {
namespace {

constexpr uint8_t kOutputArchiveHeader[35] = {22,  0,   0,   0,   's', 'e', 'r', 'i', 'a', 'l', 'i', 'z',
                                              'a', 't', 'i', 'o', 'n', ':', ':', 'a', 'r', 'c', 'h', 'i',
                                              'v', 'e', 7,   4,   4,   4,   8,   1,   0,   0,   0};

}  // namespace

OutputArchive::OutputArchive(std::vector<uint8_t>& out) : Archive(false), _out(out), _start(out.size()) {}

void OutputArchive::WriteHeader() { _out.insert(_out.end(), kOutputArchiveHeader, kOutputArchiveHeader + 35); }

void OutputArchive::Raw(void* data, std::size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  _out.insert(_out.end(), bytes, bytes + size);
}

}  // namespace save
