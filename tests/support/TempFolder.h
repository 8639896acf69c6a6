// A fresh folder under /tmp for one test, removed with everything in it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::test {

class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Without a trailing separator.
  const std::string& Path() const { return _path; }
  // Path() + "/" + relative.
  std::string operator/(const std::string& relative) const { return _path + "/" + relative; }

  // Creates relative (and its parents) as a folder and answers its full path.
  std::string MakeFolder(const std::string& relative) const;
  // Writes text into relative (its folders created) and answers its full path.
  std::string WriteFile(const std::string& relative, const std::string& text) const;
  // The whole file; empty when it cannot be read.
  std::string Read(const std::string& relative) const;
  // Something (even a dangling link) lies at relative.
  bool Has(const std::string& relative) const;
  // The names directly in a folder, sorted, joined by blanks.
  std::string Listing(const std::string& relative = ".") const;

private:
  std::string _path;
};

// The whole contents of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Writes bytes to path, creating its folders.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace zant::test
