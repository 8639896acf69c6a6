// The device objects of the graphics device: textures, render targets, vertex and index
// buffers, their creation operations (the IGraphics slots CreateTexture..CreateVertexBuffer
// forward here), the load statistics, and the release and recreation walks a device
// reset needs. Owned by CDx9Graphics; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kernel/IIndexBuffer.h"
#include "kernel/ITarget.h"
#include "kernel/ITexture.h"
#include "kernel/IVertexBuffer.h"
#include "platform/graphics/IGraphicsDevice.h"

namespace zant::platform {
struct ImageInfo;
}

namespace zant::kernel_impl {

class CDx9Resources {
public:
  explicit CDx9Resources(platform::IGraphicsDevice& device);
  ~CDx9Resources();
  CDx9Resources(const CDx9Resources&) = delete;
  CDx9Resources& operator=(const CDx9Resources&) = delete;

  texture_ptr CreateTexture(int width, int height);
  texture_ptr LoadTexture(const void* data_or_file, int size, int flags, const char* name);
  texture_ptr CopyTexture(const texture_ptr& source, const char* name);
  texture_ptr GetGrayTexture(const texture_ptr& source, const char* name);
  bool SetTextureName(const texture_ptr& texture, const char* name);
  // colour_format: the back buffer's format (used without alpha); depth_format: the
  // depth-stencil format of the current mode (D24S8 or D16).
  target_ptr CreateTarget(int width, int height, bool depth, bool alpha, uint32_t colour_format, uint32_t depth_format);
  index_buffer_ptr CreateIndexBuffer(int count, uint32_t usage, uint32_t pool);
  vertex_buffer_ptr CreateVertexBuffer(int count, int stride, uint32_t usage, uint32_t fvf, uint32_t pool);

  // Before the device's Reset: every target drops its texture and depth surface, every
  // buffer outside the managed pool drops its device buffer.
  void ReleaseForReset();
  // After it: targets (black again, same size, alpha choice and depth) and buffers come
  // back; colour_format and depth_format as for CreateTarget.
  void RestoreTargets(uint32_t colour_format, uint32_t depth_format);
  void RestoreBuffers();
  // The device goes for good: every object's device object is released; the engine
  // objects stay, empty.
  void ReleaseAll();

  // What the device draws with; null for a null or foreign object, or one left empty.
  static platform::IDeviceTexture* DeviceTexture(ITexture* texture);
  static platform::IDeviceSurface* ColourSurface(ITarget* target);
  static platform::IDeviceSurface* DepthSurface(ITarget* target);
  static platform::IDeviceVertexBuffer* DeviceBuffer(IVertexBuffer* buffer);
  static platform::IDeviceIndexBuffer* DeviceBuffer(IIndexBuffer* buffer);
  // True for an engine object of that kind (so DrawBuffers can refuse foreign ones).
  static bool IsEngineBuffer(IVertexBuffer* buffer);
  static bool IsEngineBuffer(IIndexBuffer* buffer);

private:
  // The error code for the load warning (the decoder's or the device's); 0 when texture
  // holds the decoded image, whose sizes are in image.
  uint32_t DecodeIntoDevice(const void* data, size_t size, bool mip_chain, platform::ImageInfo& image,
                            std::unique_ptr<platform::IDeviceTexture>& texture);
  // Fills levels 1.. from level 0, which level_zero holds locked; unlocks every level.
  // False when a level cannot be locked.
  static bool FilterLevels(platform::IDeviceTexture& texture, platform::LockedRect level_zero);

  platform::IGraphicsDevice& _device;
  int _load_attempts = 0;
  int64_t _file_bytes = 0;
  int64_t _pixel_bytes = 0;
};

}  // namespace zant::kernel_impl
