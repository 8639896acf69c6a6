// The folders and emitters of an opened emitter file, in document order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/particles/EmitterDesc.h"

namespace zant::platform {

struct ParticleFolder {
  struct Item {
    std::string name;
    std::shared_ptr<const EmitterDesc> emitter;  // set for an emitter
    std::unique_ptr<ParticleFolder> folder;      // set for a folder
  };
  std::vector<Item> items;

  // The folder at a path of names joined by '/' ("" is this one); the first of equal
  // names wins. Null when there is none.
  const ParticleFolder* Find(std::string_view path) const;
  // The emitter at "a/b/name"; null when there is none.
  std::shared_ptr<const EmitterDesc> FindEmitter(std::string_view path) const;
};

}  // namespace zant::platform
