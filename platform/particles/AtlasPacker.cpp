/*
 * Packs the frames of particle types into shelves: frames go left to right, and a new shelf opens
 * below when a row is full. Add tries a type at one size on the existing sheets in order, then on
 * a fresh sheet, and only then at a smaller size. TryPlace does the work for one sheet and places
 * either all frames of the type or none. TakeAtlases hands over the sheets' contents, and the
 * atlas numbers given by Add are positions in that list.
 */
#include "platform/particles/AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zant::platform {

namespace {

// The size is part of the key because one image packed at two sizes needs two places. Inline
// frames are compared by their whole bytes, file frames by name alone, as in "32x32 file:a.png".
std::string FrameKey(const ParticleFrameDesc& frame, int width, int height) {
  std::string key = std::to_string(width) + "x" + std::to_string(height);
  if (!frame.data.empty()) {
    key += " data:";
    key.append(frame.data.begin(), frame.data.end());
  } else {
    key += " file:" + frame.file;
  }
  return key;
}

}  // namespace

// A negative padding counts as 0. The warning function is kept by reference, so it must outlive
// the packer.
AtlasPacker::AtlasPacker(int width, int height, int padding, float shrink_step, const ParticleWarn& warn)
    : _width(width), _height(height), _padding(std::max(padding, 0)), _shrink_step(shrink_step), _warn(warn) {}

AtlasPacker::Sheet AtlasPacker::NewSheet() const {
  Sheet sheet;
  sheet.atlas.width = _width;
  sheet.atlas.height = _height;
  sheet.x = _padding;
  sheet.y = _padding;
  return sheet;
}

bool AtlasPacker::TryPlace(Sheet& sheet, const ParticleTypeDesc& type, int width, int height,
                           Placement& placement) const {
  // All work happens on a copy, so a type that runs out of room halfway leaves neither jobs nor a
  // moved cursor in the sheet, and the placement stays as it was.
  Sheet trial = sheet;
  std::vector<ParticleFrameUv> uvs;
  const int64_t pad = _padding;
  for (const ParticleFrameDesc& frame : type.frames) {
    std::string key = FrameKey(frame, width, height);
    auto found = trial.placed.find(key);
    Rect rect;
    if (found != trial.placed.end()) {
      rect = found->second;
    } else {
      // With a width of 100, padding 2 and 40x40 frames, the first two land at x 2 and 44. The
      // third would need 86 + 40 + 2 = 128, so it opens a shelf at y = 2 + 40 + 2 = 44.
      if (trial.x + width + pad > _width) {
        trial.y += trial.shelf_height + pad;
        trial.x = pad;
        trial.shelf_height = 0;
      }
      // The width is tested again because a frame may be too wide even for an empty shelf.
      if (trial.x + width + pad > _width || trial.y + height + pad > _height) return false;
      rect.x = static_cast<int>(trial.x);
      rect.y = static_cast<int>(trial.y);
      trial.x += width + pad;
      trial.shelf_height = std::max<int64_t>(trial.shelf_height, height);
      trial.placed.emplace(std::move(key), rect);
      ParticleAtlasJob job;
      job.file = frame.data.empty() ? frame.file : std::string();
      job.data = frame.data;
      job.x = rect.x;
      job.y = rect.y;
      job.width = width;
      job.height = height;
      trial.atlas.jobs.push_back(std::move(job));
    }
    const float w = static_cast<float>(_width);
    const float h = static_cast<float>(_height);
    uvs.push_back({static_cast<float>(rect.x) / w, static_cast<float>(rect.y) / h,
                   static_cast<float>(rect.x + width) / w, static_cast<float>(rect.y + height) / h});
  }
  sheet = std::move(trial);
  placement.uvs = std::move(uvs);
  return true;
}

AtlasPacker::Placement AtlasPacker::Add(const ParticleTypeDesc& type, const std::string& where) {
  Placement placement;
  if (type.frames.empty() || type.frame_width <= 0 || type.frame_height <= 0) return placement;
  const bool shrinks = _shrink_step > 0.0f && _shrink_step < 1.0f;
  // Start at the first size that can fit an empty atlas at all, and give up after a
  // bounded number of tries even for a tiny step.
  int first = 0;
  if (shrinks) {
    // A 100x100 frame in a 64x64 atlas with padding 2 has room 60 / 100 = 0.6. With a step of
    // 0.25, 0.4 / 0.25 rounds down to 1, so the tries begin at 75, which is skipped as too large,
    // and go on to 50.
    const double room = std::min(static_cast<double>(_width - 2 * static_cast<int64_t>(_padding)) / type.frame_width,
                                 static_cast<double>(_height - 2 * static_cast<int64_t>(_padding)) / type.frame_height);
    if (room < 1.0) first = static_cast<int>(std::max(0.0, std::min(1e6, std::floor((1.0 - room) / _shrink_step))));
  }
  for (int k = first; k < first + 1000; ++k) {
    // Each try is shrink_step of the declared size smaller than the one before.
    const double factor = 1.0 - static_cast<double>(k) * (shrinks ? _shrink_step : 0.0);
    // The small nudge keeps 100 x 0.6 at 60 although 0.1f is not quite a tenth.
    const int width = static_cast<int>(std::floor(type.frame_width * factor + 1e-4));
    const int height = static_cast<int>(std::floor(type.frame_height * factor + 1e-4));
    if (width < 1 || height < 1 || (k > first && !shrinks)) break;
    if (static_cast<int64_t>(width) + 2 * _padding > _width || static_cast<int64_t>(height) + 2 * _padding > _height)
      continue;
    for (size_t s = 0; s < _sheets.size(); ++s) {
      if (TryPlace(_sheets[s], type, width, height, placement)) {
        placement.atlas = static_cast<int>(s);
        return placement;
      }
    }
    // The fresh sheet is kept only when the type fits, so failed sizes leave no empty atlases
    // behind.
    Sheet sheet = NewSheet();
    if (TryPlace(sheet, type, width, height, placement)) {
      _sheets.push_back(std::move(sheet));
      placement.atlas = static_cast<int>(_sheets.size() - 1);
      return placement;
    }
  }
  if (_warn) {
    _warn("the frames of " + where + " (" + std::to_string(type.frame_width) + "x" + std::to_string(type.frame_height) +
          ") never fit in a " + std::to_string(_width) + "x" + std::to_string(_height) + " atlas; dropped");
  }
  return placement;
}

std::vector<ParticleAtlas> AtlasPacker::TakeAtlases() {
  std::vector<ParticleAtlas> atlases;
  atlases.reserve(_sheets.size());
  // Sheet order is kept, since the placements already given out refer to it.
  for (Sheet& sheet : _sheets) atlases.push_back(std::move(sheet.atlas));
  _sheets.clear();
  return atlases;
}

}  // namespace zant::platform
