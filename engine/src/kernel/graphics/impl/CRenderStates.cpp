/*
 * Keeps a record of the render states the device holds and sends it only what differs from that
 * record. Sets of states are stored under handles: a whole set is applied by SetRenderState or
 * ApplyRenderState, and a single state is changed through the setters, which all go through
 * Change. The callback given to Attach runs before states are sent, while the old ones are still
 * in force. With coverage alpha on, the blend factors for the alpha channel are worked out again
 * whenever the record changes. The record is only right as long as other code does not set these
 * states on the device.
 */
#include "kernel/graphics/impl/CRenderStates.h"

#include <cstring>

namespace zant::kernel_impl {

namespace {

using namespace platform;

constexpr int kStageOpDisable = 1;
// Direct3D's blend factors and operation the alpha rule names, and its defaults.
constexpr uint32_t kFactorZero = 1;
constexpr uint32_t kFactorOne = 2;
constexpr uint32_t kFactorInvSrcAlpha = 6;
constexpr uint32_t kOpAdd = 1;

uint32_t Value(bool v) { return v ? 1u : 0u; }
uint32_t Value(int v) { return static_cast<uint32_t>(v); }
// The device takes a float state as the 32 bits of the float, not as a converted number: 1.0f goes
// out as 0x3F800000.
uint32_t Value(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Input is packed as alpha, red, green, blue from the top byte down, output runs red, green, blue,
// alpha from 0 to 1. 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255, about 0.5.
ColourValue ToColour(uint32_t argb) {
  return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
}

// Writes v into member unless it already holds it; answers whether it changed.
template <class T>
bool Put(T& member, T v) {
  if (member == v) return false;
  member = v;
  return true;
}

// The same for arguments where 0 means "leave it".
bool PutNonZero(int& member, int v) { return v != 0 && Put(member, v); }

}  // namespace

// Starts with two default sets. Handle 0 means that no stored set is current, and set 1 is what a
// handle out of range falls back to.
CRenderStates::CRenderStates() : _store(2) {}

void CRenderStates::Attach(platform::IGraphicsDevice* device, std::function<void()> before_change) {
  _device = device;
  _before_change = std::move(before_change);
}

// The Send functions use _device without a test, so the public methods that send have to ask here
// first.
bool CRenderStates::HasDevice() const { return _device != nullptr && _device->HasDevice(); }

void CRenderStates::SendState(uint32_t state, uint32_t value) { _device->SetRenderState(state, value); }
void CRenderStates::SendStage(int stage, uint32_t type, uint32_t value) {
  _device->SetTextureStageState(stage, type, value);
}
void CRenderStates::SendSampler(int sampler, uint32_t type, uint32_t value) {
  _device->SetSamplerState(sampler, type, value);
}

// _alpha_sent mirrors the three alpha states on the device, so a call that changes one factor
// sends one state. It is kept apart from _current because these values are derived and not part of
// a set.
void CRenderStates::SendAlphaStates(uint32_t src, uint32_t dest, uint32_t op) {
  const uint32_t wanted[3] = {src, dest, op};
  const uint32_t ids[3] = {kRsSrcBlendAlpha, kRsDestBlendAlpha, kRsBlendOpAlpha};
  for (int i = 0; i < 3; ++i) {
    if (_alpha_sent[i] == wanted[i]) continue;
    SendState(ids[i], wanted[i]);
    _alpha_sent[i] = wanted[i];
  }
}

void CRenderStates::SendAlphaBlend(const RenderState& record) {
  const auto dest = static_cast<uint32_t>(record.dest_blend);
  uint32_t src_alpha = static_cast<uint32_t>(record.src_blend);
  uint32_t dest_alpha = dest;
  // With the source factor at one, alpha adds up as coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
  // (1 - 0.5) = 0.75. Using source alpha as the factor, as colour often does, would give 0.25 +
  // 0.25 = 0.5. For destination factors other than the two handled here, alpha uses the colour
  // factors.
  if (dest == kFactorInvSrcAlpha) {
    src_alpha = kFactorOne;
  } else if (dest == kFactorOne) {
    // Additive light adds no coverage: the target's alpha stays what lies under it.
    src_alpha = kFactorZero;
    dest_alpha = kFactorOne;
  }
  SendAlphaStates(src_alpha, dest_alpha, static_cast<uint32_t>(record.blend_op));
}

// Switches separate alpha blending on or off and does nothing when it is already so. Switching on
// derives the factors from the current record; switching off puts back the same defaults that
// OnDeviceDefaults records.
void CRenderStates::SetCoverageAlpha(bool on) {
  if (!HasDevice() || on == _coverage) return;
  if (_before_change) _before_change();
  _coverage = on;
  SendState(kRsSeparateAlphaBlendEnable, Value(on));
  if (on)
    SendAlphaBlend(_current);
  else
    SendAlphaStates(kFactorOne, kFactorZero, kOpAdd);
}

// Sends nothing: it brings the record in line with a device that is already at its defaults. If it
// ran while the device held other alpha states, SendAlphaStates would take them for sent and skip
// them.
void CRenderStates::OnDeviceDefaults() {
  _coverage = false;
  _alpha_sent[0] = kFactorOne;
  _alpha_sent[1] = kFactorZero;
  _alpha_sent[2] = kOpAdd;
}

// Common path of the setters: write changes a record and tells whether anything changed, send
// passes the difference to the device. With set 3 current, id 3 changes the device and the stored
// set, while id 5 only edits set 5 for later use. Id 0 changes the device and leaves set 3 as
// stored. Without a device nothing happens, not even to a stored set.
template <class Write, class Send>
void CRenderStates::Change(int id, Write write, Send send) {
  if (!HasDevice()) return;
  if (id == 0 || id == _handle) {
    // Tried on a copy, so that send can compare the old record with the new one and the callback
    // runs only for a real change.
    RenderState next = _current;
    if (write(next)) {
      if (_before_change) _before_change();
      send(_current, next);
      if (_coverage) SendAlphaBlend(next);
      _current = next;
      // A change made with id 0 leaves no stored set current.
      _handle = id;
    }
  }
  // The stored set gets the same write even if the device needed nothing, as its value may differ
  // from the current one.
  if (InRange(id)) write(_store[static_cast<size_t>(id)]);
}

void CRenderStates::SetZEnable(bool enable, int id) {
  Change(
      id, [&](RenderState& r) { return Put(r.z_enable, enable); },
      [&](const RenderState&, const RenderState& n) { SendState(kRsZEnable, Value(n.z_enable)); });
}

void CRenderStates::SetClipping(bool enable, int id) {
  Change(
      id, [&](RenderState& r) { return Put(r.clipping, enable); },
      [&](const RenderState&, const RenderState& n) { SendState(kRsClipping, Value(n.clipping)); });
}

void CRenderStates::SetFillMode(int mode, int id) {
  Change(
      id, [&](RenderState& r) { return Put(r.fill_mode, mode); },
      [&](const RenderState&, const RenderState& n) { SendState(kRsFillMode, Value(n.fill_mode)); });
}

void CRenderStates::SetCullMode(int mode, int id) {
  Change(
      id, [&](RenderState& r) { return Put(r.cull_mode, mode); },
      [&](const RenderState&, const RenderState& n) { SendState(kRsCullMode, Value(n.cull_mode)); });
}

void CRenderStates::SetAlphaTest(bool enable, int id) {
  Change(
      id, [&](RenderState& r) { return Put(r.alpha_test, enable); },
      [&](const RenderState&, const RenderState& n) { SendState(kRsAlphaTestEnable, Value(n.alpha_test)); });
}

void CRenderStates::SetAlphaBlend(bool enable, int id) {
  Change(
      id, [&](RenderState& r) { return Put(r.alpha_blend, enable); },
      [&](const RenderState&, const RenderState& n) { SendState(kRsAlphaBlendEnable, Value(n.alpha_blend)); });
}

void CRenderStates::SetAlphaFunc(int func, int ref, int id) {
  // 0 is a valid reference, but no comparison function.
  Change(
      id,
      [&](RenderState& r) {
        // Both writes must run, so their results are kept first and joined afterwards; joining the
        // calls themselves with || would skip the second once the first had changed something.
        const bool func_changed = PutNonZero(r.alpha_func, func);
        const bool ref_changed = Put(r.alpha_ref, ref);
        return func_changed || ref_changed;
      },
      [&](const RenderState& c, const RenderState& n) {
        if (c.alpha_func != n.alpha_func) SendState(kRsAlphaFunc, Value(n.alpha_func));
        if (c.alpha_ref != n.alpha_ref) SendState(kRsAlphaRef, Value(n.alpha_ref));
      });
}

// An argument of 0 keeps the present value, so op 0 with new factors changes the factors alone.
// With coverage alpha on, Change then derives the alpha factors from the new record.
void CRenderStates::SetBlendFunc(int op, int src, int dest, int id) {
  Change(
      id,
      [&](RenderState& r) {
        const bool a = PutNonZero(r.blend_op, op);
        const bool b = PutNonZero(r.src_blend, src);
        const bool c = PutNonZero(r.dest_blend, dest);
        return a || b || c;
      },
      [&](const RenderState& c, const RenderState& n) {
        if (c.blend_op != n.blend_op) SendState(kRsBlendOp, Value(n.blend_op));
        if (c.src_blend != n.src_blend) SendState(kRsSrcBlend, Value(n.src_blend));
        if (c.dest_blend != n.dest_blend) SendState(kRsDestBlend, Value(n.dest_blend));
      });
}

void CRenderStates::SetColorOp(int stage, int op, int first_arg, int second_arg, int id) {
  // The record has two stages, and the stage indexes its arrays in both functions below, so any
  // other number is turned away first.
  if (stage != 0 && stage != 1) return;
  Change(
      id,
      [&](RenderState& r) {
        const bool a = PutNonZero(r.color_op[stage], op);
        const bool b = PutNonZero(r.color_arg1[stage], first_arg);
        const bool c = PutNonZero(r.color_arg2[stage], second_arg);
        return a || b || c;
      },
      [&](const RenderState& c, const RenderState& n) {
        if (c.color_op[stage] != n.color_op[stage]) SendStage(stage, kTssColorOp, Value(n.color_op[stage]));
        if (c.color_arg1[stage] != n.color_arg1[stage]) SendStage(stage, kTssColorArg1, Value(n.color_arg1[stage]));
        if (c.color_arg2[stage] != n.color_arg2[stage]) SendStage(stage, kTssColorArg2, Value(n.color_arg2[stage]));
      });
}

// Works as SetColorOp does, on the alpha operation and arguments of the stage; 0 again keeps what
// is there.
void CRenderStates::SetAlphaOp(int stage, int op, int first_arg, int second_arg, int id) {
  if (stage != 0 && stage != 1) return;
  Change(
      id,
      [&](RenderState& r) {
        const bool a = PutNonZero(r.alpha_op[stage], op);
        const bool b = PutNonZero(r.alpha_arg1[stage], first_arg);
        const bool c = PutNonZero(r.alpha_arg2[stage], second_arg);
        return a || b || c;
      },
      [&](const RenderState& c, const RenderState& n) {
        if (c.alpha_op[stage] != n.alpha_op[stage]) SendStage(stage, kTssAlphaOp, Value(n.alpha_op[stage]));
        if (c.alpha_arg1[stage] != n.alpha_arg1[stage]) SendStage(stage, kTssAlphaArg1, Value(n.alpha_arg1[stage]));
        if (c.alpha_arg2[stage] != n.alpha_arg2[stage]) SendStage(stage, kTssAlphaArg2, Value(n.alpha_arg2[stage]));
      });
}

// Equal sets share one handle, so a setter called with that id changes the set for everyone who
// holds it. The search starts at 1 because handle 0 does not name a set that can be applied.
int CRenderStates::RegisterRenderState(const RenderState& state) {
  for (size_t i = 1; i < _store.size(); ++i)
    if (_store[i] == state) return static_cast<int>(i);
  _store.push_back(state);
  return static_cast<int>(_store.size() - 1);
}

void CRenderStates::ApplyRenderState(const RenderState& state) {
  if (!HasDevice()) return;
  // The states given belong to no handle. Without this, a later SetRenderState with the old handle
  // would take its set for current and return early.
  _handle = 0;
  Apply(state);
}

void CRenderStates::SetRenderState(int handle) {
  if (!HasDevice()) return;
  // A handle out of range applies set 1: with four entries in the store, 9 becomes 1. Handle 0
  // changes nothing. The handle already current can be skipped because Change keeps that stored
  // set and the device in step.
  if (handle < 0 || handle >= static_cast<int>(_store.size())) handle = 1;
  if (handle == 0 || handle == _handle) return;
  _handle = handle;
  Apply(_store[static_cast<size_t>(handle)]);
}

// The reference is to the stored set itself, so later changes made with this handle show through
// it.
const RenderState& CRenderStates::GetRenderState(int handle) const {
  if (handle < 0 || handle >= static_cast<int>(_store.size())) return _store[1];
  return _store[static_cast<size_t>(handle)];
}

void CRenderStates::Apply(const RenderState& state) {
  const RenderState r = state;  // may be a stored set that a caller changes later
  const RenderState& c = _current;
  // Runs before the first state is sent, and also when the new set turns out to equal the current
  // one.
  if (_before_change) _before_change();

  // Takes any type that Value accepts, so bools, ints and floats are each compared as they are and
  // converted only for sending.
  auto state_if = [&](uint32_t id, auto old_value, auto new_value) {
    if (old_value != new_value) SendState(id, Value(new_value));
  };
  state_if(kRsZEnable, c.z_enable, r.z_enable);
  state_if(kRsClipping, c.clipping, r.clipping);
  state_if(kRsFillMode, c.fill_mode, r.fill_mode);
  state_if(kRsCullMode, c.cull_mode, r.cull_mode);
  state_if(kRsAlphaTestEnable, c.alpha_test, r.alpha_test);
  state_if(kRsAlphaFunc, c.alpha_func, r.alpha_func);
  state_if(kRsAlphaRef, c.alpha_ref, r.alpha_ref);
  state_if(kRsAlphaBlendEnable, c.alpha_blend, r.alpha_blend);
  state_if(kRsBlendOp, c.blend_op, r.blend_op);
  state_if(kRsSrcBlend, c.src_blend, r.src_blend);
  state_if(kRsDestBlend, c.dest_blend, r.dest_blend);

  // Testing the old record as well matters when an extended set is left for a plain one: these
  // states must then go back to the plain set's values.
  if (c.extended || r.extended) {
    state_if(kRsZWriteEnable, c.z_write, r.z_write);
    state_if(kRsFogEnable, c.fog, r.fog);
    state_if(kRsNormalizeNormals, c.normalize_normals, r.normalize_normals);
    state_if(kRsSpecularEnable, c.specular, r.specular);
    state_if(kRsLighting, c.lighting, r.lighting);
    state_if(kRsShadeMode, c.shade_mode, r.shade_mode);
    // The device takes the material as a whole, so a difference in one of the five values sends
    // them all.
    if (c.diffuse != r.diffuse || c.ambient != r.ambient || c.specular_color != r.specular_color ||
        c.emissive != r.emissive || c.power != r.power) {
      Material material;
      material.diffuse = ToColour(r.diffuse);
      material.ambient = ToColour(r.ambient);
      material.specular = ToColour(r.specular_color);
      material.emissive = ToColour(r.emissive);
      material.power = r.power;
      _device->SetMaterial(material);
    }
    state_if(kRsPointSize, c.point_size, r.point_size);
  }

  // The same index serves as texture stage and as sampler, and filters and addressing are compared
  // even when the stage's operations are disabled.
  for (int s = 0; s < 2; ++s) {
    auto stage_if = [&](uint32_t type, int old_value, int new_value) {
      if (old_value != new_value) SendStage(s, type, Value(new_value));
    };
    auto sampler_if = [&](uint32_t type, int old_value, int new_value) {
      if (old_value != new_value) SendSampler(s, type, Value(new_value));
    };
    stage_if(kTssColorOp, c.color_op[s], r.color_op[s]);
    if (r.color_op[s] != kStageOpDisable) {
      stage_if(kTssColorArg1, c.color_arg1[s], r.color_arg1[s]);
      stage_if(kTssColorArg2, c.color_arg2[s], r.color_arg2[s]);
    }
    stage_if(kTssAlphaOp, c.alpha_op[s], r.alpha_op[s]);
    if (r.alpha_op[s] != kStageOpDisable) {
      stage_if(kTssAlphaArg1, c.alpha_arg1[s], r.alpha_arg1[s]);
      stage_if(kTssAlphaArg2, c.alpha_arg2[s], r.alpha_arg2[s]);
    }
    sampler_if(kSampMipFilter, c.mip_filter[s], r.mip_filter[s]);
    sampler_if(kSampMagFilter, c.mag_filter[s], r.mag_filter[s]);
    sampler_if(kSampMinFilter, c.min_filter[s], r.min_filter[s]);
    sampler_if(kSampAddressU, c.address_u[s], r.address_u[s]);
    sampler_if(kSampAddressV, c.address_v[s], r.address_v[s]);
  }
  // Derived from the new set, whose blend factors may have changed the alpha rule; SendAlphaStates
  // drops what the device already has.
  if (_coverage) SendAlphaBlend(r);
  // Must come last, since c refers to _current and the comparisons above need the old values.
  _current = r;
}

}  // namespace zant::kernel_impl
