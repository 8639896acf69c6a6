// The texture part every engine texture shares: the device texture, its name, sizes and
// gray flag. References go to the owner (the texture itself, or the target that embeds it).
#pragma once

#include <memory>
#include <string>

#include "kernel/ITexture.h"
#include "platform/graphics/DeviceResources.h"

namespace zant::kernel_impl {

class CDx9IncTexture : public ITexture {
public:
  explicit CDx9IncTexture(core::IReferrable* owner = nullptr) : _owner(owner) {}
  CDx9IncTexture(const CDx9IncTexture&) = delete;
  CDx9IncTexture& operator=(const CDx9IncTexture&) = delete;

  int AddRef() override { return _owner ? _owner->AddRef() : 0; }
  int Release() override { return _owner ? _owner->Release() : 0; }

  const std::string& GetName() const override { return _name; }
  bool IsGray() const override { return _gray; }
  const core::int_size& GetSize() const override { return _size; }
  int GetWidth() const override { return _size.width; }
  int GetHeight() const override { return _size.height; }
  const core::int_size& GetImageSize() const override { return _image_size; }
  int GetImageWidth() const override { return _image_size.width; }
  int GetImageHeight() const override { return _image_size.height; }
  void* Lock(bool read_only, int x, int y, int width, int height) override;
  void Unlock() override;

  // Takes the device texture and reads level 0's size; an image size of (0, 0) means the
  // whole texture. When the level cannot be described every size becomes 0.
  void Attach(std::unique_ptr<platform::IDeviceTexture> texture, core::int_size image_size);
  // Drops the device texture; the sizes stay, so a target can be made again from them.
  void ReleaseDevice() { _texture.reset(); }
  platform::IDeviceTexture* DeviceTexture() const { return _texture.get(); }

  void SetName(const char* name) { _name = name ? name : ""; }
  void SetGray(bool gray) { _gray = gray; }
  // Every level's pixels become (6b + 3g + r) / 10; false (logged) when a level cannot be.
  bool MakeGray();

private:
  std::string _name;
  std::unique_ptr<platform::IDeviceTexture> _texture;
  core::int_size _size;
  core::int_size _image_size;
  bool _gray = false;
  core::IReferrable* _owner;
};

}  // namespace zant::kernel_impl
