// The picture demo's scene on the 1024×768 screen: picture A (its half-transparent layers
// faded through render targets) and picture B above it (drawn directly), both read from
// PictureDemo/pictures.xml. After a frame it says what that frame must show, in
// back-buffer pixels, computed from the demo's own art and the blend rules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"

namespace zant {
class CPicture;
}

namespace zant::demo {

struct PicturePixel {
  int x = 0;
  int y = 0;
  uint32_t rgb = 0;
  int tolerance = 0;
  std::string what;
};

// A rectangle whose mean colour must be brighter than `rgb` on every channel.
struct PictureBrighter {
  core::rect area;
  uint32_t rgb = 0;
  std::string what;
};

class PictureScene {
public:
  static constexpr float kStep = 1.0f / 60.0f;

  PictureScene();
  ~PictureScene();
  PictureScene(const PictureScene&) = delete;
  PictureScene& operator=(const PictureScene&) = delete;

  // Reads the pictures; false with why filled when the file or a picture is missing.
  bool Build(std::string& why);

  void Update(float dt);
  void Render();

  int Frames() const { return _frames; }
  std::vector<PicturePixel> Pixels() const;
  PictureBrighter Emitter() const;

private:
  std::shared_ptr<CPicture> _a;
  std::shared_ptr<CPicture> _b;
  int _frames = 0;
};

}  // namespace zant::demo
