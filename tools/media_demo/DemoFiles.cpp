/*
 * Keeps named byte blocks in memory and opens readers on them.
 */
#include "DemoFiles.h"

#include <cstring>

#include "kernel/file_system/impl/CReadBuffer.h"

namespace zant::media_demo {

void DemoFiles::Add(const std::string& name, const std::vector<uint8_t>& bytes) {
  // The bytes are copied, so the caller's vector may go away afterwards; adding a name again
  // replaces its earlier entry.
  core::ref_ptr<core::buffer> data(new core::buffer(static_cast<uint32_t>(bytes.size())));
  if (!bytes.empty()) std::memcpy(data->GetData(), bytes.data(), bytes.size());
  _files[name] = data;
}

void DemoFiles::Add(const std::string& name, const std::string& text) {
  Add(name, std::vector<uint8_t>(text.begin(), text.end()));
}

read_data_ptr DemoFiles::ReadFile(const char* name) {
  // A null name takes the same path as an unknown one and gives a null reader.
  const auto found = name ? _files.find(name) : _files.end();
  if (found == _files.end()) return nullptr;
  return read_data_ptr(new kernel_impl::CReadBuffer(found->second));
}

}  // namespace zant::media_demo
