// A fresh folder under /tmp (mkdtemp) for one test, removed with everything in it.
#pragma once

#include <string>

namespace zant::test {

class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return _path; }
  // Path() + "/" + relative.
  std::string operator/(const std::string& relative) const { return _path + "/" + relative; }

  // Writes a file (its folders created), relative to Path().
  void Write(const std::string& relative, const std::string& content) const;
  // The whole file; empty when it cannot be read.
  std::string Read(const std::string& relative) const;
  void MakeFolders(const std::string& relative) const;
  bool Has(const std::string& relative) const;
  // The names directly in a folder, sorted.
  std::string Listing(const std::string& relative = ".") const;

private:
  std::string _path;
};

}  // namespace zant::test
