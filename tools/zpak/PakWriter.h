// Writes a pak archive in memory from files already in key form, in the order given.
// The output depends only on the input, so identical content gives identical bytes. An
// entry is stored as it is unless compressing it saves at least a quarter of its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::zpak {

struct PakSource {
  std::string key;
  std::vector<uint8_t> data;
};

// key_text is the source of the directory's password. False with a reason when the
// archive would not fit the format's 32-bit fields or directory cap.
bool WritePak(const std::vector<PakSource>& files, const std::string& key_text, std::vector<uint8_t>* out,
              std::string* error);

}  // namespace zant::zpak
