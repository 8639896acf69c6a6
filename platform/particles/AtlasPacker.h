// Packs the frames of particle types into atlases on shelves, one type at a time, in the
// order the types come: the same types in the same order always give the same atlases.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/particles/IParticleLibrary.h"
#include "platform/particles/ParticleTypeDesc.h"
#include "platform/particles/ParticleWarn.h"

namespace zant::platform {

class AtlasPacker {
public:
  // Where a type's frames went: one atlas for all of them (-1 when dropped or without
  // frames) and each frame's texture coordinates.
  struct Placement {
    int atlas = -1;
    std::vector<ParticleFrameUv> uvs;
  };

  // shrink_step outside (0, 1) means frames never shrink.
  AtlasPacker(int width, int height, int padding, float shrink_step, const ParticleWarn& warn);

  // where names the type in a warning.
  Placement Add(const ParticleTypeDesc& type, const std::string& where);
  std::vector<ParticleAtlas> TakeAtlases();

private:
  struct Rect {
    int x = 0;
    int y = 0;
  };
  struct Sheet {
    ParticleAtlas atlas;
    int64_t x = 0;
    int64_t y = 0;
    int64_t shelf_height = 0;
    std::map<std::string, Rect> placed;  // identical frames of one size once per atlas
  };

  bool TryPlace(Sheet& sheet, const ParticleTypeDesc& type, int width, int height, Placement& placement) const;
  Sheet NewSheet() const;

  int _width;
  int _height;
  int _padding;
  float _shrink_step;
  const ParticleWarn& _warn;
  std::vector<Sheet> _sheets;
};

}  // namespace zant::platform
