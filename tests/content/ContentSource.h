// Where the content check reads the content from: a data folder (names must match with
// their exact spelling), an unpacked archive (the pak keeps names in lower case, so names
// match whatever their case), or files in memory for the check's own tests.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zant::content {

class ContentSource {
public:
  virtual ~ContentSource() = default;
  // The whole file; false when there is none by that name.
  virtual bool Read(const std::string& path, std::string& bytes) const = 0;
  // Whether a file answers to path, and whether it carries exactly that spelling.
  virtual bool Exists(const std::string& path, bool& exact) const = 0;
  // Every file, relative and '/'-separated, sorted.
  virtual std::vector<std::string> Files() const = 0;
};

class FolderSource : public ContentSource {
public:
  // any_case: names are matched whatever their case (an unpacked archive).
  FolderSource(std::string root, bool any_case);
  bool Read(const std::string& path, std::string& bytes) const override;
  bool Exists(const std::string& path, bool& exact) const override;
  std::vector<std::string> Files() const override { return _files; }

private:
  std::string Find(const std::string& path, bool& exact) const;

  std::string _root;
  bool _any_case;
  std::vector<std::string> _files;
};

class MemorySource : public ContentSource {
public:
  void Add(const std::string& path, const std::string& bytes) { _files[path] = bytes; }
  bool Read(const std::string& path, std::string& bytes) const override;
  bool Exists(const std::string& path, bool& exact) const override;
  std::vector<std::string> Files() const override;

private:
  std::map<std::string, std::string> _files;
};

}  // namespace zant::content
