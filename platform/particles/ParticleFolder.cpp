/*
 * Looks up folders and emitters by walking a slash-separated path through the item lists, one name
 * per level.
 */
#include "platform/particles/ParticleFolder.h"

namespace zant::platform {

// Does not backtrack: if the first folder "a" has no "b", a second "a" is not tried. The result
// belongs to the tree.
const ParticleFolder* ParticleFolder::Find(std::string_view path) const {
  const ParticleFolder* folder = this;
  while (!path.empty() && folder) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const ParticleFolder* next = nullptr;
    for (const Item& item : folder->items) {
      if (item.folder && item.name == name) {
        next = item.folder.get();
        break;
      }
    }
    folder = next;
  }
  return folder;
}

std::shared_ptr<const EmitterDesc> ParticleFolder::FindEmitter(std::string_view path) const {
  size_t slash = path.rfind('/');
  const ParticleFolder* folder = slash == std::string_view::npos ? this : Find(path.substr(0, slash));
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (!folder) return nullptr;
  for (const Item& item : folder->items) {
    // A folder of the same name is passed over, as its emitter is null.
    if (item.emitter && item.name == name) return item.emitter;
  }
  return nullptr;
}

}  // namespace zant::platform
