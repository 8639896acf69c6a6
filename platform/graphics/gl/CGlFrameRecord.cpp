/*
 * Collects a frame's clears and draws into three growing arrays: the ops, the device states they
 * ran under and the raw vertex and index bytes. Ops refer to the other two by index and byte
 * offset, so growth of an array breaks no reference. The device replays the ops in order and
 * compares a finished record with the one last shown.
 */
#include "platform/graphics/gl/CGlFrameRecord.h"

#include <cstring>

namespace zant::platform {

namespace {

// Byte for byte: equal bytes are equal states, and a difference only in padding or in
// a zero's sign merely costs a frame that could have been skipped.
bool SameStateBytes(const DeviceState& a, const DeviceState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Leaves out the state index and byte offsets, which the record's own comparison deals with. z is
// compared by its bits, so a NaN equals itself.
bool CGlFrameRecord::Op::operator==(const Op& other) const {
  return kind == other.kind && flags == other.flags && colour == other.colour &&
         std::memcmp(&z, &other.z, sizeof z) == 0 && stencil == other.stencil && type == other.type &&
         primitives == other.primitives && vertex_bytes == other.vertex_bytes && index_count == other.index_count &&
         texture_versions == other.texture_versions;
}

// Clearing a vector keeps its capacity, which the next frame reuses.
void CGlFrameRecord::Clear() {
  _ops.clear();
  _states.clear();
  _bytes.clear();
}

uint32_t CGlFrameRecord::KeepState(const DeviceState& state) {
  // Looks at the last state alone: states A, A, B, A are kept as A, B, A.
  if (_states.empty() || !SameStateBytes(_states.back(), state)) _states.push_back(state);
  return static_cast<uint32_t>(_states.size() - 1);
}

uint32_t CGlFrameRecord::KeepBytes(const void* data, size_t size) {
  // 16-byte aligned, as GL's vertex arrays may like their floats.
  const size_t offset = (_bytes.size() + 15u) & ~size_t{15u};
  // With 20 bytes stored, the next block starts at 32, and resize fills the gap with zeros. It may
  // also move the storage, so pointers from Bytes end here.
  _bytes.resize(offset + size);
  if (size > 0) std::memcpy(_bytes.data() + offset, data, size);
  return static_cast<uint32_t>(offset);
}

void CGlFrameRecord::AddClear(const DeviceState& state, uint32_t flags, Argb colour, float z, uint32_t stencil) {
  Op op;
  op.kind = Kind::clear;
  op.state = KeepState(state);
  op.flags = flags;
  op.colour = colour;
  op.z = z;
  op.stencil = stencil;
  _ops.push_back(op);
}

void CGlFrameRecord::AddDraw(const DeviceState& state, const std::array<uint64_t, kStageCount>& versions, uint32_t type,
                             uint32_t primitives, const uint8_t* vertices, uint32_t vertex_bytes) {
  Op op;
  op.kind = Kind::draw;
  op.state = KeepState(state);
  op.type = type;
  op.primitives = primitives;
  op.vertex_offset = KeepBytes(vertices, vertex_bytes);
  op.vertex_bytes = vertex_bytes;
  op.texture_versions = versions;
  _ops.push_back(op);
}

void CGlFrameRecord::AddIndexedDraw(const DeviceState& state, const std::array<uint64_t, kStageCount>& versions,
                                    uint32_t type, uint32_t primitives, const uint8_t* vertices, uint32_t vertex_bytes,
                                    const uint16_t* indices, uint32_t index_count) {
  Op op;
  op.kind = Kind::draw_indexed;
  op.state = KeepState(state);
  op.type = type;
  op.primitives = primitives;
  op.vertex_offset = KeepBytes(vertices, vertex_bytes);
  op.vertex_bytes = vertex_bytes;
  op.index_offset = KeepBytes(indices, size_t{index_count} * 2u);
  op.index_count = index_count;
  op.texture_versions = versions;
  _ops.push_back(op);
}

bool CGlFrameRecord::Samples(const IDeviceTexture* texture, size_t first) const {
  for (size_t i = first; i < _ops.size(); ++i) {
    const Op& op = _ops[i];
    // A clear's state may have textures bound, but a clear samples none of them.
    if (op.kind == Kind::clear) continue;
    for (IDeviceTexture* bound : _states[op.state].textures)
      if (bound == texture) return true;
  }
  return false;
}

// Cheap size checks come first, then the ops with the bytes they use, then the states.
bool CGlFrameRecord::operator==(const CGlFrameRecord& other) const {
  if (_ops.size() != other._ops.size() || _states.size() != other._states.size() ||
      _bytes.size() != other._bytes.size()) {
    return false;
  }
  for (size_t i = 0; i < _ops.size(); ++i) {
    const Op& a = _ops[i];
    const Op& b = other._ops[i];
    if (!(a == b) || a.state != b.state) return false;
    // The ops matched above, so both blocks have the same length. For a clear the length is 0 and
    // nothing is compared.
    if (std::memcmp(Bytes(a.vertex_offset), other.Bytes(b.vertex_offset), a.vertex_bytes) != 0) return false;
    if (std::memcmp(Bytes(a.index_offset), other.Bytes(b.index_offset), size_t{a.index_count} * 2u) != 0) return false;
  }
  for (size_t i = 0; i < _states.size(); ++i)
    if (!SameStateBytes(_states[i], other._states[i])) return false;
  return true;
}

}  // namespace zant::platform
