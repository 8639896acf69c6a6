// What one frame drew on the back buffer, as data: each clear and draw with the device
// state it ran under, its own copy of the vertices and indices it read, and the content
// version of each texture it sampled. Two records that compare equal draw the same
// picture, so a frame equal to the one on screen need not be drawn again. The storage
// is kept from frame to frame: recording allocates nothing once it has grown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/DeviceState.h"

namespace zant::platform {

class CGlFrameRecord {
public:
  enum class Kind : uint8_t { clear, draw, draw_indexed };

  struct Op {
    Kind kind = Kind::clear;
    uint32_t state = 0;  // index into the states
    // Clear.
    uint32_t flags = 0;
    Argb colour = 0;
    float z = 0.0f;
    uint32_t stencil = 0;
    // Draws: the primitives, and where their vertices (then indices) lie in the bytes.
    uint32_t type = 0;
    uint32_t primitives = 0;
    uint32_t vertex_offset = 0;
    uint32_t vertex_bytes = 0;
    uint32_t index_offset = 0;
    uint32_t index_count = 0;
    std::array<uint64_t, kStageCount> texture_versions{};

    bool operator==(const Op& other) const;
  };

  void Clear();
  bool Empty() const { return _ops.empty(); }
  size_t Size() const { return _ops.size(); }
  const Op& At(size_t index) const { return _ops[index]; }
  const DeviceState& StateOf(const Op& op) const { return _states[op.state]; }
  const uint8_t* Bytes(uint32_t offset) const { return _bytes.data() + offset; }

  void AddClear(const DeviceState& state, uint32_t flags, Argb colour, float z, uint32_t stencil);
  // `versions` holds the content version of the texture on each stage (0 for none).
  void AddDraw(const DeviceState& state, const std::array<uint64_t, kStageCount>& versions, uint32_t type,
               uint32_t primitives, const uint8_t* vertices, uint32_t vertex_bytes);
  void AddIndexedDraw(const DeviceState& state, const std::array<uint64_t, kStageCount>& versions, uint32_t type,
                      uint32_t primitives, const uint8_t* vertices, uint32_t vertex_bytes, const uint16_t* indices,
                      uint32_t index_count);

  // Whether an op from `first` on samples `texture`.
  bool Samples(const IDeviceTexture* texture, size_t first) const;

  bool operator==(const CGlFrameRecord& other) const;
  bool operator!=(const CGlFrameRecord& other) const { return !(*this == other); }

private:
  // The state once per run of ops that share it.
  uint32_t KeepState(const DeviceState& state);
  uint32_t KeepBytes(const void* data, size_t size);

  std::vector<Op> _ops;
  std::vector<DeviceState> _states;
  std::vector<uint8_t> _bytes;
};

}  // namespace zant::platform
