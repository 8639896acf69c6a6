/*
 * Hands out slot indices, the last one freed first, and checks handles against them. Allocate
 * leaves the slot's kind Free, so Find refuses its handle until the caller sets a kind.
 */
#include "platform/audio/CMixerSlots.h"

namespace zant::platform {

// Index 0 at generation 1 gives 0x00010001; index + 1 goes up to 0xFFFF at most, so it stays clear
// of the generation bits.
AudioHandle CMixerSlots::HandleOf(uint32_t index) const {
  return static_cast<AudioHandle>(_slots[index].generation) << 16 | (index + 1);
}

MixerSlot* CMixerSlots::Find(AudioHandle handle, bool channels_only) {
  const uint32_t low = handle & 0xFFFFu;
  if (low == 0 || low > _slots.size()) return nullptr;
  MixerSlot& slot = _slots[low - 1];
  if (slot.kind == MixerKind::Free || slot.generation != (handle >> 16)) return nullptr;
  if (channels_only && slot.kind == MixerKind::Sample) return nullptr;
  return &slot;
}

uint32_t CMixerSlots::Allocate() {
  if (!_free.empty()) {
    const uint32_t index = _free.back();
    _free.pop_back();
    return index;
  }
  if (_slots.size() >= kMixerMaxSlots) return kMixerMaxSlots;
  // Growing the table may move every slot, so a pointer from Find must not be kept across this
  // call.
  _slots.emplace_back();
  return static_cast<uint32_t>(_slots.size() - 1);
}

void CMixerSlots::Retire(uint32_t index) {
  MixerSlot& slot = _slots[index];
  slot.generation = static_cast<uint16_t>(slot.generation + 1);
  if (slot.generation == 0) slot.generation = 1;  // a handle is never 0
}

void CMixerSlots::Release(uint32_t index) {
  MixerSlot& slot = _slots[index];
  slot.kind = MixerKind::Free;
  slot.sample.reset();
  slot.playback.reset();
  Retire(index);
  _free.push_back(index);
}

void CMixerSlots::Clear() {
  _slots.clear();
  _free.clear();
}

}  // namespace zant::platform
