// Finds the file a path names on a case-sensitive file system when content spelt it for
// a case-insensitive one. Folder listings are cached; the owner drops a folder's entry
// whenever it changes what the folder holds.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zant::platform {

struct ResolvedPath {
  std::string path;
  // Every component was found on disk (as spelt, or in a cached listing).
  bool exists = false;
};

class CCaseResolver {
public:
  // '\' becomes '/'. A path that exists as spelt comes back unchanged; otherwise each
  // component is matched against its folder's listing ignoring ASCII case: an exact
  // match wins, then the first case-insensitive match in byte order. A component found
  // in no listing stays as written.
  ResolvedPath Resolve(const std::string& path);

  // Drops the cached listing of the folder that holds `path` (or of `path` itself).
  void ForgetParentOf(const std::string& path);
  void ForgetFolder(const std::string& folder);
  // Drops the folder's listing and those of every folder below it.
  void ForgetTree(const std::string& folder);
  // Drops every listing and the remembered current folder; called when the current
  // folder changes.
  void ForgetAll() {
    _listings.clear();
    _current.clear();
  }

  // '\' as '/'.
  static std::string WithForwardSlashes(const std::string& path);
  // The cache key of a folder: no empty or "." components, no trailing '/', "." for the
  // current folder.
  static std::string FolderKey(const std::string& folder);
  static std::string FoldCase(const std::string& name);

private:
  struct Listing {
    std::unordered_set<std::string> names;
    // Folded name -> the first entry in byte order that folds to it.
    std::unordered_map<std::string, std::string> folded;
  };

  // Null when the folder cannot be read (missing, not a folder, no permission).
  const Listing* ListingOf(const std::string& folder);
  // Listings are kept under absolute keys, so a folder named relatively and absolutely
  // is one entry and forgetting either form forgets it.
  std::string KeyOf(const std::string& folder);

  std::unordered_map<std::string, Listing> _listings;
  // The current folder as first asked; empty until then.
  std::string _current;
};

}  // namespace zant::platform
