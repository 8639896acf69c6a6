// The scripts a cache has loaded. Index 0 is reserved: an entry with script 0 did not
// come from a script. Freed slots hold "" and are reused; names are kept normalised.
#pragma once

#include <string>
#include <vector>

namespace zant::resources_impl {

class CScriptList {
public:
  CScriptList() : _names(1) {}

  // The first index from 1 whose name equals the (normalised) argument; size when none.
  unsigned Find(const std::string& normalised) const;
  // 0 for a null or empty name; otherwise the first free slot or a new one. The same
  // name added twice gets two indices.
  unsigned Add(const char* name);
  // 0 for a null or empty name or a name not loaded.
  unsigned IndexOf(const char* name) const;
  const std::string& GetName(unsigned index) const;
  unsigned Size() const { return static_cast<unsigned>(_names.size()); }
  // Empties a slot; false for 0, an index out of range or a slot already free.
  bool Free(unsigned index);
  void Clear() { _names.assign(1, std::string()); }

private:
  std::vector<std::string> _names;
};

// Erases every entry of a cache's map that the script defined. Entries carry `script`.
template <class Map>
void EraseScriptEntries(Map& entries, unsigned index) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.script == index)
      it = entries.erase(it);
    else
      ++it;
  }
}

}  // namespace zant::resources_impl
