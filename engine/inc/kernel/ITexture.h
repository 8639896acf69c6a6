// A texture of the graphics device: reference counted; its size as the device made it
// (loaded images are padded to powers of two) and the size of the image inside it.
// Locked pixels are 32-bit ARGB (BGRA bytes), rows of exactly width × 4 bytes.
#pragma once

#include <string>

#include "core/rect.h"
#include "core/referrable.h"

namespace zant {

class ITexture : public core::IReferrable {
public:
  virtual const std::string& GetName() const = 0;
  virtual bool IsGray() const = 0;
  virtual const core::int_size& GetSize() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual const core::int_size& GetImageSize() const = 0;
  virtual int GetImageWidth() const = 0;
  virtual int GetImageHeight() const = 0;
  // Pixel (x, y) of level 0 (the whole level when width or height is 0); null when the
  // lock fails, the rectangle lies outside, or a named texture is locked for writing.
  virtual void* Lock(bool read_only, int x = 0, int y = 0, int width = 0, int height = 0) = 0;
  virtual void Unlock() = 0;
};

using texture_ptr = core::ref_ptr<ITexture>;

}  // namespace zant
