/*
 * Creates, loads, copies and tracks the engine's textures, render targets and buffers on one
 * graphics device. A loaded image goes from file or memory through the decoder straight into a
 * locked device texture, whose smaller levels are then filtered from it. For a device reset the
 * order is ReleaseForReset, the reset itself, then RestoreTargets and RestoreBuffers. These walks
 * go over one object chain per type, so they reach objects that callers still hold. Texture and
 * target failures are logged and give an empty pointer, while a buffer that cannot be made stops
 * the program.
 */
#include "kernel/graphics/impl/CDx9Resources.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/failure.h"
#include "core/format.h"
#include "kernel/SafeLog.h"
#include "kernel/graphics/impl/CDx9IndexBuffer.h"
#include "kernel/graphics/impl/CDx9Target.h"
#include "kernel/graphics/impl/CDx9Texture.h"
#include "kernel/graphics/impl/CDx9VertexBuffer.h"
#include "kernel/kernel.h"
#include "platform/graphics/image/ImageDecoder.h"
#include "platform/graphics/image/MipChain.h"

// The device may outlive the log (and tests run without one).
namespace zant::kernel_impl {
namespace {

// Null for a null pointer and for a texture of another class. It also accepts the texture embedded
// in a CDx9Target, which is a CDx9IncTexture without being a CDx9Texture.
CDx9IncTexture* EngineTexture(ITexture* texture) { return dynamic_cast<CDx9IncTexture*>(texture); }

// Copies the rows of one locked level into another of the same size.
void CopyLevel(const platform::LockedRect& from, const platform::LockedRect& to, int width, int height) {
  // Four bytes a pixel, so a row 100 pixels wide copies 400 bytes. The two pitches may be larger
  // and may differ from each other, which is why the level cannot be copied in one block.
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  for (int row = 0; row < height; ++row)
    std::memcpy(static_cast<uint8_t*>(to.bits) + static_cast<size_t>(row) * static_cast<size_t>(to.pitch),
                static_cast<const uint8_t*>(from.bits) + static_cast<size_t>(row) * static_cast<size_t>(from.pitch),
                row_bytes);
}

}  // namespace

CDx9Resources::CDx9Resources(platform::IGraphicsDevice& device) : _device(device) {}

// Engine objects may outlive the device: they keep nothing of it.
CDx9Resources::~CDx9Resources() { ReleaseAll(); }

texture_ptr CDx9Resources::CreateTexture(int width, int height) {
  auto device_texture = _device.CreateTexture(width, height, 1, 0, platform::kFormatA8R8G8B8, platform::kPoolManaged);
  if (!device_texture) {
    log::Warning("Error: can't create texture");
    return {};
  }
  auto* texture = new CDx9Texture();
  texture->Attach(std::move(device_texture), {});
  return texture_ptr(texture);
}

texture_ptr CDx9Resources::LoadTexture(const void* data_or_file, int size, int flags, const char* name) {
  // A flags value of -1 loads nothing: it logs the totals since the last such call and starts them
  // again from zero. It has to be tested first, because -1 also has the bits for mip levels and
  // gray set.
  if (flags == -1) {
    log::Message("Loaded %d textures. Total size: %dK in files, %dK in memory.", _load_attempts,
                 static_cast<int>(_file_bytes / 1024), static_cast<int>(_pixel_bytes / 1024));
    _load_attempts = 0;
    _file_bytes = 0;
    _pixel_bytes = 0;
    return {};
  }

  read_data_ptr file;
  const void* data = data_or_file;
  size_t data_size = size > 0 ? static_cast<size_t>(size) : 0;
  // Size 0 means that data_or_file is a file name, any other size that it points to the image
  // itself. The file object is declared outside this block because data points into it until the
  // decoding is done.
  if (size == 0) {
    if (!data_or_file || !kernel::fs.IsAlive()) return {};
    file = kernel::fs->ReadFile(static_cast<const char*>(data_or_file));
    data = file ? file->GetData() : nullptr;
    data_size = data ? file->GetSize() : 0;
    if (data_size == 0) return {};
  }

  // Counted before decoding, so an image that fails to decode is in the total, while a file that
  // is missing or empty has already returned above.
  ++_load_attempts;
  platform::ImageInfo image;
  std::unique_ptr<platform::IDeviceTexture> device_texture;
  const uint32_t error = DecodeIntoDevice(data, data_size, (flags & 1) != 0, image, device_texture);
  if (error != 0) {
    log::Warning("Error: can't load texture %s (error code %X).",
                 size == 0 ? static_cast<const char*>(data_or_file) : "from memory", error);
    return {};
  }

  _file_bytes += static_cast<int64_t>(data_size);
  // Counts the top level at 4 bytes a pixel, without the smaller levels: a 256 by 256 image adds
  // 262144 bytes, logged as 256K. The first factor is widened to 64 bits so that the whole product
  // is.
  _pixel_bytes += int64_t{image.image_width} * image.image_height * 4;
  auto* texture = new (std::nothrow) CDx9Texture();
  if (!texture) ZANT_CRASH("Can't allocate texture");
  texture->Attach(std::move(device_texture), {image.image_width, image.image_height});
  texture->SetName(name);
  texture_ptr result(texture);
  // The value 1 in flags asked for mip levels above and the value 2 asks for gray here, so flags
  // of 3 give both.
  if ((flags & 2) != 0) texture->MakeGray();
  return result;
}

// Reads the header, creates a texture of that size, decodes into its locked top level and lets
// FilterLevels do the rest. The code returned comes from the decoder or from the device, depending
// on which step failed. A failure after the texture was created resets it, so the caller never
// sees a half-filled one.
uint32_t CDx9Resources::DecodeIntoDevice(const void* data, size_t size, bool mip_chain, platform::ImageInfo& image,
                                         std::unique_ptr<platform::IDeviceTexture>& texture) {
  platform::DecodeOptions options;
  const platform::DeviceCaps caps = _device.GetDeviceCaps();
  // The smaller limit is applied to both sides: caps of 4096 by 2048 give 2048. A device that
  // reports 0 leaves the decoder's own default in place.
  const int max_side = std::min(caps.max_texture_width, caps.max_texture_height);
  if (max_side > 0) options.max_size = max_side;
  // One decoder answers every format in 32-bit ARGB, so one try is the whole answer.
  platform::ImageResult result = platform::ReadImageInfo(data, size, options, &image);
  if (result != platform::ImageResult::Ok) return platform::ImageResultCode(result);

  // The header alone sizes the texture; the pixels are decoded straight into its shadow.
  platform::DeviceResult device_result = platform::DeviceResult::Ok;
  // With a single level FilterLevels has nothing to filter and only unlocks level 0.
  const int levels = mip_chain ? platform::MipLevelCount(image.width, image.height) : 1;
  texture = _device.CreateTexture(image.width, image.height, levels, 0, platform::kFormatA8R8G8B8,
                                  platform::kPoolManaged, &device_result);
  if (!texture)
    return platform::DeviceResultCode(
        device_result != platform::DeviceResult::Ok ? device_result : platform::DeviceResult::InvalidCall);
  platform::SurfaceDesc desc;
  platform::LockedRect locked;
  // The decoder writes rows by the image's size, so a texture of any other size must be turned
  // away before pixels are written. The lock is the last of these tests, so when one of them fails
  // there is no lock to give back.
  if (!texture->GetLevelDesc(0, &desc) || desc.width != image.width || desc.height != image.height ||
      texture->LockRect(0, &locked, nullptr, 0) != platform::DeviceResult::Ok) {
    texture.reset();
    return platform::DeviceResultCode(platform::DeviceResult::InvalidCall);
  }
  auto* pixels = static_cast<uint8_t*>(locked.bits);
  const auto pitch = static_cast<size_t>(locked.pitch);
  result = platform::DecodeImageInto(data, size, image, pixels, pitch);
  if (result != platform::ImageResult::Ok) {
    texture->UnlockRect(0);
    texture.reset();
    return platform::ImageResultCode(result);
  }
  // Level 0 is still locked here and FilterLevels takes that lock over, so the success path has no
  // unlock of its own.
  if (!FilterLevels(*texture, locked)) {
    texture.reset();
    return platform::DeviceResultCode(platform::DeviceResult::InvalidCall);
  }
  return 0;
}

bool CDx9Resources::FilterLevels(platform::IDeviceTexture& texture, platform::LockedRect level_zero) {
  // Each level is filtered from the one above while that one is still locked.
  platform::LockedRect above = level_zero;
  platform::SurfaceDesc above_desc;
  if (!texture.GetLevelDesc(0, &above_desc)) return false;
  // At the start of each pass level - 1 is the locked one, and above and above_desc describe it.
  // With three levels: lock 1, fill it from 0, unlock 0; lock 2, fill it from 1, unlock 1; the
  // call after the loop unlocks 2.
  for (int level = 1; level < texture.GetLevelCount(); ++level) {
    platform::SurfaceDesc desc;
    platform::LockedRect locked;
    if (!texture.GetLevelDesc(level, &desc) ||
        texture.LockRect(level, &locked, nullptr, 0) != platform::DeviceResult::Ok) {
      // The new level was not locked, so the one above it is the only lock left to release.
      texture.UnlockRect(level - 1);
      return false;
    }
    platform::BoxFilterInto(static_cast<const uint8_t*>(above.bits), above_desc.width, above_desc.height,
                            static_cast<size_t>(above.pitch), static_cast<uint8_t*>(locked.bits),
                            static_cast<size_t>(locked.pitch));
    texture.UnlockRect(level - 1);
    above = locked;
    above_desc = desc;
  }
  // The last level filled is still locked when the loop ends. For a texture with one level that is
  // level 0, locked by the caller.
  texture.UnlockRect(texture.GetLevelCount() - 1);
  return true;
}

texture_ptr CDx9Resources::CopyTexture(const texture_ptr& source, const char* name) {
  CDx9IncTexture* from = EngineTexture(source.get());
  if (!from) {
    log::Warning("Error: there is no valid texture object.");
    return {};
  }
  platform::IDeviceTexture* from_device = from->DeviceTexture();
  platform::SurfaceDesc desc;
  if (!from_device || !from_device->GetLevelDesc(0, &desc)) {
    log::Warning("Error: texture '%s' has no valid dx texture.", from->GetName().c_str());
    return {};
  }
  // Level count, usage, format and pool are taken from the source, so a copy of a render target's
  // texture is a render-target texture in the default pool too.
  auto to_device =
      _device.CreateTexture(desc.width, desc.height, from_device->GetLevelCount(), desc.usage, desc.format, desc.pool);
  if (!to_device) {
    log::Warning("Error: texture '%s' - can't create copy.", from->GetName().c_str());
    return {};
  }
  // Levels are copied one by one, and one that cannot be described or locked is passed over
  // without giving up the copy. The source is locked read-only, since its pixels are not changed.
  for (int level = 0; level < from_device->GetLevelCount(); ++level) {
    platform::SurfaceDesc level_desc;
    if (!from_device->GetLevelDesc(level, &level_desc)) continue;
    platform::LockedRect from_rect;
    platform::LockedRect to_rect;
    if (from_device->LockRect(level, &from_rect, nullptr, platform::kLockReadOnly) != platform::DeviceResult::Ok)
      continue;
    if (to_device->LockRect(level, &to_rect, nullptr, 0) == platform::DeviceResult::Ok) {
      // CopyLevel assumes 4 bytes a pixel, so a level in another format must not reach it.
      if (level_desc.format == platform::kFormatA8R8G8B8)
        CopyLevel(from_rect, to_rect, level_desc.width, level_desc.height);
      else
        log::Warning("Unsupported texture format encountered when copying texture data.");
      to_device->UnlockRect(level);
    }
    from_device->UnlockRect(level);
  }
  auto* copy = new CDx9Texture();
  copy->Attach(std::move(to_device), from->GetImageSize());
  copy->SetName(name);
  // The copied pixels are already gray if the source's were. GetGrayTexture relies on this flag to
  // avoid converting them a second time.
  copy->SetGray(from->IsGray());
  return texture_ptr(copy);
}

texture_ptr CDx9Resources::GetGrayTexture(const texture_ptr& source, const char* name) {
  CDx9IncTexture* from = EngineTexture(source.get());
  if (!from) {
    log::Warning("Error: there is no valid texture object.");
    return {};
  }
  // A gray source is returned itself, not copied, when no new name is asked for. A gray texture
  // named "a" comes back as it is for a null name, an empty one or "a"; for "b" a copy is made, so
  // that the source keeps its name.
  if (from->IsGray() && (!name || !*name || from->GetName() == name)) return source;
  texture_ptr copy = CopyTexture(source, name);
  CDx9IncTexture* gray = EngineTexture(copy.get());
  if (!gray) {
    log::Warning("Error: texture %s grayed copy empty.", from->GetName().c_str());
    return {};
  }
  // The conversion works on the copy, never on the source. If it fails, the copy is dropped and
  // the caller gets an empty pointer.
  if (!gray->IsGray() && !gray->MakeGray()) return {};
  return copy;
}

bool CDx9Resources::SetTextureName(const texture_ptr& texture, const char* name) {
  CDx9IncTexture* engine_texture = EngineTexture(texture.get());
  if (!engine_texture) {
    log::Warning("Error: there is no valid texture object.");
    return false;
  }
  // A name is given once: a texture that already has one keeps it, and the caller gets false
  // without a warning.
  if (!engine_texture->GetName().empty()) return false;
  engine_texture->SetName(name);
  return true;
}

target_ptr CDx9Resources::CreateTarget(int width, int height, bool depth, bool alpha, uint32_t colour_format,
                                       uint32_t depth_format) {
  // With alpha the format is A8R8G8B8 whatever colour_format says. The default pool is why
  // ReleaseForReset must drop this texture before the device is reset.
  auto texture = _device.CreateTexture(width, height, 1, platform::kUsageRenderTarget,
                                       alpha ? platform::kFormatA8R8G8B8 : colour_format, platform::kPoolDefault);
  if (!texture) {
    log::Warning("Error: can't create render target texture.");
    return {};
  }
  std::unique_ptr<platform::IDeviceSurface> depth_surface;
  if (depth) {
    platform::SurfaceDesc desc;
    // The depth surface takes the size read back from the texture, so that the two match. If the
    // size cannot be read, depth_surface stays null and ends in the same warning.
    if (texture->GetLevelDesc(0, &desc))
      depth_surface = _device.CreateDepthStencilSurface(desc.width, desc.height, depth_format);
    if (!depth_surface) {
      log::Warning("Error: can't create render target depth buffer.");
      // A target asked for with depth is not handed out without it; the colour texture is freed on
      // return.
      return {};
    }
  }
  return target_ptr(new CDx9Target(std::move(texture), std::move(depth_surface), {width, height}, alpha));
}

index_buffer_ptr CDx9Resources::CreateIndexBuffer(int count, uint32_t usage, uint32_t pool) {
  platform::DeviceResult result = platform::DeviceResult::Ok;
  // The device counts in bytes: 300 indices ask for 600.
  auto buffer =
      _device.CreateIndexBuffer(static_cast<uint32_t>(count) * CDx9IndexBuffer::kStride, usage, pool, &result);
  if (!buffer) {
    // Keeps the crash message from showing the success code when the device gives no buffer and no
    // reason.
    if (result == platform::DeviceResult::Ok) result = platform::DeviceResult::InvalidCall;
    ZANT_CRASH(core::FormatString("Can't create D3D index buffer (error code %X)", platform::DeviceResultCode(result)));
  }
  return index_buffer_ptr(new CDx9IndexBuffer(std::move(buffer)));
}

vertex_buffer_ptr CDx9Resources::CreateVertexBuffer(int count, int stride, uint32_t usage, uint32_t fvf,
                                                    uint32_t pool) {
  // A stride of zero or less becomes 1, so count is then a number of bytes. CDx9VertexBuffer
  // applies the same rule to its own stride, and the two must agree for its count to come out as
  // asked.
  if (stride <= 0) stride = 1;
  platform::DeviceResult result = platform::DeviceResult::Ok;
  auto buffer = _device.CreateVertexBuffer(static_cast<uint32_t>(count) * static_cast<uint32_t>(stride), usage, fvf,
                                           pool, &result);
  if (!buffer) {
    if (result == platform::DeviceResult::Ok) result = platform::DeviceResult::InvalidCall;
    ZANT_CRASH(
        core::FormatString("Can't create D3D vertex buffer (error code %X)", platform::DeviceResultCode(result)));
  }
  return vertex_buffer_ptr(new CDx9VertexBuffer(std::move(buffer), stride));
}

// Direct3D 9 refuses a reset while resources of the default pool exist. Targets are created in
// that pool and so go without a test, while buffers carry the pool they were made with.
void CDx9Resources::ReleaseForReset() {
  core::object_chain<CDx9Target>::ForEach([](CDx9Target& target) { target.ReleaseDevice(); });
  core::object_chain<CDx9VertexBuffer>::ForEach([](CDx9VertexBuffer& buffer) {
    if (buffer.GetPool() != platform::kPoolManaged) buffer.ReleaseDevice();
  });
  core::object_chain<CDx9IndexBuffer>::ForEach([](CDx9IndexBuffer& buffer) {
    if (buffer.GetPool() != platform::kPoolManaged) buffer.ReleaseDevice();
  });
}

// The formats are passed in again because the reset may have changed the display mode. A target
// that cannot be made again has logged its warning and stays empty, and the walk goes on to the
// next.
void CDx9Resources::RestoreTargets(uint32_t colour_format, uint32_t depth_format) {
  core::object_chain<CDx9Target>::ForEach(
      [&](CDx9Target& target) { target.Recreate(_device, colour_format, depth_format); });
}

void CDx9Resources::RestoreBuffers() {
  core::object_chain<CDx9IndexBuffer>::ForEach([&](CDx9IndexBuffer& buffer) {
    // Managed buffers were left alone by ReleaseForReset, and one that has a device buffer needs
    // no other, so a second call does nothing for it.
    if (buffer.GetPool() == platform::kPoolManaged || buffer.DeviceBuffer()) return;
    const platform::DeviceResult result = buffer.Recreate(_device);
    if (result != platform::DeviceResult::Ok)
      ZANT_CRASH(
          core::FormatString("Can't create D3D index buffer (error code %X)", platform::DeviceResultCode(result)));
  });
  // As with the index buffers, only the storage comes back: whoever owns a buffer outside the
  // managed pool has to fill it again.
  core::object_chain<CDx9VertexBuffer>::ForEach([&](CDx9VertexBuffer& buffer) {
    if (buffer.GetPool() == platform::kPoolManaged || buffer.DeviceBuffer()) return;
    const platform::DeviceResult result = buffer.Recreate(_device);
    if (result != platform::DeviceResult::Ok)
      ZANT_CRASH(
          core::FormatString("Can't create D3D vertex buffer (error code %X)", platform::DeviceResultCode(result)));
  });
}

// Takes managed objects too, unlike ReleaseForReset. Buffers that outlive this call keep their
// counts, but their Lock returns null.
void CDx9Resources::ReleaseAll() {
  core::object_chain<CDx9Texture>::ForEach([](CDx9Texture& texture) { texture.ReleaseDevice(); });
  core::object_chain<CDx9Target>::ForEach([](CDx9Target& target) { target.ReleaseDevice(); });
  core::object_chain<CDx9VertexBuffer>::ForEach([](CDx9VertexBuffer& buffer) { buffer.ReleaseDevice(); });
  core::object_chain<CDx9IndexBuffer>::ForEach([](CDx9IndexBuffer& buffer) { buffer.ReleaseDevice(); });
}

platform::IDeviceTexture* CDx9Resources::DeviceTexture(ITexture* texture) {
  CDx9IncTexture* engine_texture = EngineTexture(texture);
  return engine_texture ? engine_texture->DeviceTexture() : nullptr;
}

platform::IDeviceSurface* CDx9Resources::ColourSurface(ITarget* target) {
  auto* engine_target = dynamic_cast<CDx9Target*>(target);
  platform::IDeviceTexture* texture = engine_target ? engine_target->Texture().DeviceTexture() : nullptr;
  // Level 0 is the whole target, since targets are created with a single level.
  return texture ? texture->GetSurfaceLevel(0) : nullptr;
}

platform::IDeviceSurface* CDx9Resources::DepthSurface(ITarget* target) {
  auto* engine_target = dynamic_cast<CDx9Target*>(target);
  return engine_target ? engine_target->Depth() : nullptr;
}

platform::IDeviceVertexBuffer* CDx9Resources::DeviceBuffer(IVertexBuffer* buffer) {
  auto* engine_buffer = dynamic_cast<CDx9VertexBuffer*>(buffer);
  return engine_buffer ? engine_buffer->DeviceBuffer() : nullptr;
}

platform::IDeviceIndexBuffer* CDx9Resources::DeviceBuffer(IIndexBuffer* buffer) {
  auto* engine_buffer = dynamic_cast<CDx9IndexBuffer*>(buffer);
  return engine_buffer ? engine_buffer->DeviceBuffer() : nullptr;
}

// Still true for a buffer whose device buffer was released, where DeviceBuffer returns null. That
// tells an empty engine buffer from a foreign one.
bool CDx9Resources::IsEngineBuffer(IVertexBuffer* buffer) { return dynamic_cast<CDx9VertexBuffer*>(buffer) != nullptr; }

bool CDx9Resources::IsEngineBuffer(IIndexBuffer* buffer) { return dynamic_cast<CDx9IndexBuffer*>(buffer) != nullptr; }

}  // namespace zant::kernel_impl
