/*
 * Hands out script indices by linear search over a vector of names, where an empty name marks a
 * free slot.
 */
#include "resources/caches/impl/CScriptList.h"

#include "core/path.h"

namespace zant::resources_impl {

unsigned CScriptList::Find(const std::string& normalised) const {
  for (unsigned i = 1; i < _names.size(); ++i)
    if (_names[i] == normalised) return i;
  return Size();
}

unsigned CScriptList::Add(const char* name) {
  if (!name || !*name) return 0;
  // Searching for "" finds the first freed slot, as the search skips 0. With slots "", "a", "",
  // "c" the new name goes to 2; with none free it is appended.
  unsigned index = Find(std::string());
  if (index == Size()) _names.emplace_back();
  _names[index] = name;
  core::NormalizePath(_names[index]);
  return index;
}

unsigned CScriptList::IndexOf(const char* name) const {
  if (!name || !*name) return 0;
  std::string key(name);
  core::NormalizePath(key);
  const unsigned index = Find(key);
  return index == Size() ? 0 : index;
}

const std::string& CScriptList::GetName(unsigned index) const {
  static const std::string empty;
  return index < _names.size() ? _names[index] : empty;
}

bool CScriptList::Free(unsigned index) {
  if (index == 0 || index >= _names.size() || _names[index].empty()) return false;
  _names[index].clear();
  return true;
}

}  // namespace zant::resources_impl
