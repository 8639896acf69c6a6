/*
 * Simulates one emitter's particles and hands them out as turned, coloured quads. Update cuts
 * elapsed time into steps; a step ages and moves the living particles, then lets the layers that
 * can emit add their births for the same span. Restart and GoToPrewarmed both revive a stopped
 * emitter, the latter from a saved copy of the simulated state. The order of random draws is part
 * of the result, since random mode 0 replays the stream from its beginning. Draw leaves the motion
 * alone but, although const, refreshes cached angles and looks.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>
#include <utility>

namespace zant::platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kDegrees = static_cast<float>(kPi / 180.0);
// No step emits more than this for one layer: no type may hold more.
constexpr size_t kMostBirthsPerStep = 10000;

// Rounded to 0..255; what is not above 0 (NaN too) is 0. Without branches: colours change
// from one particle to the next.
inline uint32_t Channel(float value) {
  // The cap comes before the added half: 300 becomes 255.5 and is cut to 255, so a channel cannot
  // spill into its neighbour's bits; 127.5 gives 128.
  const float bounded = std::min(value > 0.0f ? value : 0.0f, 255.0f);
  return static_cast<uint32_t>(bounded + 0.5f);
}

// Turns (x, y) by degrees counter-clockwise on screen (y grows down).
void Rotate(float& x, float& y, float cosine, float sine) {
  // Both results need the old x and y, hence the temporaries. At 90 degrees (cosine 0, sine 1) the
  // point (1, 0) becomes (0, -1), which is up.
  const float rx = x * cosine + y * sine;
  const float ry = -x * sine + y * cosine;
  x = rx;
  y = ry;
}

// Brings the particle's cosine and sine to its angle; an angle of 0 needs no trig.
void Orient(const Particle& p) {
  p.turned_angle = p.angle;
  if (p.angle == 0.0f) {
    p.cosine = 1.0f;
    p.sine = 0.0f;
    return;
  }
  p.cosine = std::cos(p.angle * kDegrees);
  p.sine = std::sin(p.angle * kDegrees);
}

}  // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<const EmitterDesc> desc, RandomStream stream)
    : _desc(std::move(desc)), _first_stream(stream), _stream(stream) {
  _interpolation = _desc->interpolation;
  // An id is -1 until SetTextureId binds one. SetTextureId and TextureId index this table
  // unchecked, so HasType must hold for the pair first.
  _texture_ids.resize(_desc->layers.size());
  for (size_t l = 0; l < _desc->layers.size(); ++l) _texture_ids[l].assign(_desc->layers[l].types.size(), -1);
  Restart();
}

// The constructor has already restarted the copy, so living particles, elapsed time, the stop and
// interrupt flags and the pre-warmed snapshot stay behind; the copy simulates its own snapshot
// from its own stream.
std::unique_ptr<ParticleEmitter> ParticleEmitter::Duplicate(RandomStream stream) const {
  auto copy = std::make_unique<ParticleEmitter>(_desc, stream);
  copy->_texture_ids = _texture_ids;
  copy->_interpolation = _interpolation;
  copy->_loop_mode = _loop_mode;
  copy->_follow_position = _follow_position;
  copy->_follow_direction = _follow_direction;
  copy->_scale = _scale;
  copy->_random_mode = _random_mode;
  copy->_x = _x;
  copy->_y = _y;
  copy->_direction = _direction;
  return copy;
}

void ParticleEmitter::SetLoopMode(int mode) {
  if (mode == kParticleLoopFromFile || mode == kParticleLoop || mode == kParticlePlayOnce) _loop_mode = mode;
}

bool ParticleEmitter::Looping() const {
  return _loop_mode == kParticleLoop || (_loop_mode == kParticleLoopFromFile && _desc->loop);
}

// Living particles keep the speed and gravity scale of their birth, while Draw applies a new scale
// to their size at once.
void ParticleEmitter::SetScale(float scale) {
  if (std::isfinite(scale)) _scale = scale;
}

// Takes effect at the next reset or rewind: 0 puts the stream back, 1 lets it run on.
void ParticleEmitter::SetRandomMode(int mode) {
  if (mode == 0 || mode == 1) _random_mode = mode;
}

// NaN and infinities are refused because following particles would add them to their own positions
// for good. Without following, only later births use the new place.
void ParticleEmitter::SetPosition(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const float dx = x - _x;
  const float dy = y - _y;
  _x = x;
  _y = y;
  if (!_follow_position || (dx == 0.0f && dy == 0.0f)) return;
  for (auto& layer : _state.particles) {
    for (auto& particles : layer) {
      for (Particle& p : particles) {
        p.x += dx;
        p.y += dy;
      }
    }
  }
}

void ParticleEmitter::SetDirection(float degrees) {
  if (!std::isfinite(degrees)) return;
  const float delta = degrees - _direction;
  _direction = degrees;
  if (_follow_direction && delta != 0.0f) Turn(delta);
}

// Rotates place, velocity and drawn angle together about the emitter's current position, so _x and
// _y must be up to date before the call.
void ParticleEmitter::Turn(float degrees) {
  const float cosine = std::cos(degrees * kDegrees);
  const float sine = std::sin(degrees * kDegrees);
  for (auto& layer : _state.particles) {
    for (auto& particles : layer) {
      for (Particle& p : particles) {
        float ox = p.x - _x;
        float oy = p.y - _y;
        Rotate(ox, oy, cosine, sine);
        p.x = _x + ox;
        p.y = _y + oy;
        Rotate(p.vx, p.vy, cosine, sine);
        p.angle += degrees;
      }
    }
  }
}

bool ParticleEmitter::HasType(uint32_t layer, uint32_t type) const {
  return layer < _desc->layers.size() && type < _desc->layers[layer].types.size();
}

void ParticleEmitter::ResetState() {
  const size_t layers = _desc->layers.size();
  _state.time_ms = 0.0;
  _state.ended = false;
  _state.rate_phase.assign(layers, 0.0);
  _state.particles.resize(layers);
  for (size_t l = 0; l < layers; ++l) {
    _state.particles[l].resize(_desc->layers[l].types.size());
    // Clearing keeps the lists' memory for the next run.
    for (auto& particles : _state.particles[l]) particles.clear();
  }
  if (_random_mode == 0) _stream = _first_stream;
}

// With a pre-warm interval the emitter does not count as started: InInterval stays false until
// GoToPrewarmed or Update runs.
void ParticleEmitter::Restart() {
  ResetState();
  _started = !StartsPrewarmed();
  _stopped = false;
  _interrupted = false;
}

// Unlike an interrupt, which lets living particles finish, this drops them at once. Update then
// does nothing until Restart or GoToPrewarmed.
void ParticleEmitter::Stop() {
  for (auto& layer : _state.particles) {
    for (auto& particles : layer) particles.clear();
  }
  _stopped = true;
}

bool ParticleEmitter::InInterval() const { return _started && !_stopped && !_state.ended; }

// Emit divides by the duration, so it relies on this test having ruled out 0.
bool ParticleEmitter::LayerCanEmit(uint32_t layer) const {
  const double duration = _desc->duration_ms;
  if (_interrupted || duration <= 0.0 || _desc->layers[layer].start_ms >= duration) return false;
  return Looping() || _state.time_ms < duration;
}

// From its start time on, a layer counts while it can emit or still has living particles. Time is
// not wrapped between loops, so the start delay matters here only in the first cycle.
bool ParticleEmitter::LayerInInterval(uint32_t layer) const {
  if (layer >= _desc->layers.size() || !InInterval()) return false;
  if (_state.time_ms < _desc->layers[layer].start_ms) return false;
  if (LayerCanEmit(layer)) return true;
  for (const auto& particles : _state.particles[layer]) {
    if (!particles.empty()) return true;
  }
  return false;
}

void ParticleEmitter::GoToPrewarmed() {
  // Like a restart, this brings a stopped emitter back: the engine rewinds a pre-warmed
  // emitter with this alone.
  _stopped = false;
  _started = true;
  _interrupted = false;
  // The first call simulates interval1_ms and keeps the outcome; later calls copy it back instead
  // of simulating again.
  if (!_prewarmed) {
    ResetState();
    Advance(_desc->interval1_ms);
    _state.ended = CheckEnded();
    _prewarmed = Prewarmed{_state, _stream, _x, _y, _direction};
    return;
  }
  _state = _prewarmed->state;
  // In mode 0 what follows the snapshot repeats as well; in mode 1 the stream runs on and the
  // continuation differs.
  if (_random_mode == 0) _stream = _prewarmed->stream;
  // The snapshot was taken where the emitter stood then; bring it to where it stands now.
  const float turn = _direction - _prewarmed->direction;
  // The shift must precede Turn, which rotates about the present position. Both apply whatever the
  // follow settings are.
  const float dx = _x - _prewarmed->x;
  const float dy = _y - _prewarmed->y;
  if (dx != 0.0f || dy != 0.0f) {
    for (auto& layer : _state.particles) {
      for (auto& particles : layer) {
        for (Particle& p : particles) {
          p.x += dx;
          p.y += dy;
        }
      }
    }
  }
  if (turn != 0.0f) Turn(turn);
}

bool ParticleEmitter::Update(double ms) {
  if (_stopped || _state.ended) return false;
  // An infinite time could keep Advance looping without end. Unusable times count as 0, which
  // still marks the emitter started and rechecks its end.
  if (!(ms > 0.0) || !std::isfinite(ms)) ms = 0.0;
  _started = true;
  Advance(ms);
  _state.ended = CheckEnded();
  return !_state.ended;
}

void ParticleEmitter::Advance(double ms) {
  // With update_ms 10, a call for 25 ms runs steps of 10, 10 and 5. update_ms must be above 0, or
  // remaining would never shrink.
  const double step = _desc->update_ms;
  double remaining = ms;
  while (remaining > 0.0) {
    const double dt = std::min(remaining, step);
    Step(dt);
    remaining -= dt;
    if (CheckEnded()) break;  // nothing more can happen until a restart
  }
}

// Living particles put off the end in every case. Once they are gone, a looping emitter with a
// positive duration ends only by interruption.
bool ParticleEmitter::CheckEnded() const {
  if (LivingCount() > 0) return false;
  if (_interrupted || _desc->duration_ms <= 0.0) return true;
  return !Looping() && _state.time_ms >= _desc->duration_ms;
}

void ParticleEmitter::Step(double dt) {
  const float seconds = static_cast<float>(dt / 1000.0);
  const float age_step = static_cast<float>(dt);
  for (size_t l = 0; l < _desc->layers.size(); ++l) {
    const LayerDesc& layer = _desc->layers[l];
    for (size_t t = 0; t < layer.types.size(); ++t) {
      const ParticleTypeDesc& type = layer.types[t];
      const float gx = type.gravity_x * seconds;
      const float gy = type.gravity_y * seconds;
      const float half = 0.5f * seconds;
      std::vector<Particle>& particles = _state.particles[l][t];
      // Survivors are packed to the front in place: out never overtakes the particle being read,
      // so order is kept and nothing is allocated.
      Particle* out = particles.data();
      for (const Particle& in : particles) {
        Particle p = in;
        p.age += age_step;
        if (p.age >= p.life) continue;
        const float ax = gx * p.gravity_scale;
        const float ay = gy * p.gravity_scale;
        p.x += (p.vx + half * ax) * seconds;
        p.y += (p.vy + half * ay) * seconds;
        p.vx += ax;
        p.vy += ay;
        p.angle += p.spin * seconds;
        *out++ = p;
      }
      particles.resize(static_cast<size_t>(out - particles.data()));
    }
  }
  const double t0 = _state.time_ms;
  const double t1 = t0 + dt;
  // Births come after the move because Spawn already advances a newborn to the end of the step;
  // the other order would age it twice.
  for (uint32_t l = 0; l < _desc->layers.size(); ++l) {
    if (LayerCanEmit(l)) Emit(l, t0, t1);
  }
  _state.time_ms = t1;
}

void ParticleEmitter::Emit(uint32_t index, double t0, double t1) {
  const LayerDesc& layer = _desc->layers[index];
  const double duration = _desc->duration_ms;
  const double per_ms = layer.rate / 1000.0;
  double& phase = _state.rate_phase[index];
  _births.clear();
  // A step may touch several cycles: with duration 100, going from 90 to 210 covers cycles 0 to 2.
  // Without looping, LayerCanEmit has ensured that t0 lies in cycle 0.
  const double first_cycle = std::floor(t0 / duration);
  const double last_cycle = Looping() ? std::floor(t1 / duration) : 0.0;
  for (double cycle = first_cycle; cycle <= last_cycle; cycle += 1.0) {
    const double cycle_start = cycle * duration;
    const double begin = cycle_start + layer.start_ms;
    const double end = cycle_start + duration;
    // The end is excluded, so a burst falling exactly on t1 is left to the next step and does not
    // fire twice.
    if (begin >= t0 && begin < t1) {
      for (uint32_t i = 0; i < layer.burst && _births.size() < kMostBirthsPerStep; ++i) _births.push_back(begin);
    }
    const double from = std::max(t0, begin);
    const double to = std::min(t1, end);
    if (per_ms <= 0.0 || from >= to) continue;
    // phase carries the unfinished part of a birth. At 0.1 births per ms and phase 0.5, a 10 ms
    // span builds 1.5: one birth 5 ms in, and 0.5 carried on.
    const double built = phase + (to - from) * per_ms;
    const double whole = std::floor(built);
    for (double m = 1.0; m <= whole && _births.size() < kMostBirthsPerStep; m += 1.0) {
      _births.push_back(from + (m - phase) / per_ms);
    }
    phase = built - whole;
  }
  if (_births.empty()) return;
  for (size_t t = 0; t < layer.types.size(); ++t) {
    const ParticleTypeDesc& type = layer.types[t];
    std::vector<Particle>& particles = _state.particles[index][t];
    // Every type in the layer gets its own particle for a birth time; a full type drops the rest
    // without holding back the others.
    for (double birth : _births) {
      if (particles.size() >= type.max) break;
      Spawn(layer, type, birth, t1, particles);
    }
  }
}

void ParticleEmitter::Spawn(const LayerDesc& layer, const ParticleTypeDesc& type, double birth, double now,
                            std::vector<Particle>& particles) {
  Particle p;
  float ox = 0.0f;
  float oy = 0.0f;
  if (layer.shape == EmitterShape::Circle) {
    // The square root spreads births evenly over the area: a quarter of them fall within half the
    // radius, as a quarter of the area does.
    const float radius = std::sqrt(_stream.Unit());
    const float around = _stream.Unit() * static_cast<float>(2.0 * kPi);
    ox = std::cos(around) * radius * layer.area_width * 0.5f;
    oy = std::sin(around) * radius * layer.area_height * 0.5f;
  } else if (layer.shape == EmitterShape::Rect) {
    ox = (_stream.Unit() - 0.5f) * layer.area_width;
    oy = (_stream.Unit() - 0.5f) * layer.area_height;
  }
  // The spread is centred: 30 means up to 15 degrees to either side.
  const float heading = (layer.direction + _direction + layer.spread * (_stream.Unit() - 0.5f)) * kDegrees;
  const float speed = _stream.Between(type.speed_min, type.speed_max) * _scale;
  p.life = _stream.Between(type.life_min_ms, type.life_max_ms);
  p.angle = _stream.Between(type.angle_min, type.angle_max);
  p.spin = _stream.Between(type.spin_min, type.spin_max);
  p.frame = type.animate ? 0 : _stream.Below(static_cast<uint32_t>(type.frames.size()));
  p.gravity_scale = _scale;
  p.vx = std::cos(heading) * speed;
  p.vy = -std::sin(heading) * speed;
  p.x = _x + ox * _scale;
  p.y = _y + oy * _scale;
  p.age = static_cast<float>(now - birth);
  // All random draws are done by now, so a particle that dies within its birth step still uses its
  // share of the stream.
  if (p.age >= p.life) return;
  // Born during the step: it has already moved for its age.
  const float seconds = p.age / 1000.0f;
  const float ax = type.gravity_x * p.gravity_scale * seconds;
  const float ay = type.gravity_y * p.gravity_scale * seconds;
  p.x += (p.vx + 0.5f * ax) * seconds;
  p.y += (p.vy + 0.5f * ay) * seconds;
  p.vx += ax;
  p.vy += ay;
  p.angle += p.spin * seconds;
  particles.push_back(p);
}

uint32_t ParticleEmitter::LivingCount() const {
  size_t count = 0;
  for (const auto& layer : _state.particles) {
    for (const auto& particles : layer) count += particles.size();
  }
  return static_cast<uint32_t>(count);
}

void ParticleEmitter::Draw(uint32_t layer, uint32_t type, IParticleVisitor& visitor) const {
  if (!HasType(layer, type) || _stopped) return;
  const ParticleTypeDesc& desc = _desc->layers[layer].types[type];
  const uint32_t frames = static_cast<uint32_t>(desc.frames.size());
  // Without frames, frames - 1 below would wrap round.
  if (frames == 0) return;
  const bool fixed_look = desc.size.Constant() && desc.alpha.Constant() && desc.red.Constant() &&
                          desc.green.Constant() && desc.blue.Constant();
  // Handed over in runs: one call a run, not one a particle.
  ParticleQuad run[64];
  size_t filled = 0;
  float size = 0.0f;
  uint32_t argb = 0;
  const bool sampled = !desc.look.Empty();
  const auto look_at = [&](float t, float* unscaled, uint32_t* colour) {
    const ParticleLook now =
        sampled ? desc.look.At(t)
                : ParticleLook{desc.size.At(t), desc.alpha.At(t), desc.red.At(t), desc.green.At(t), desc.blue.At(t)};
    *unscaled = now.size;
    *colour = Channel(now.alpha * 255.0f) << 24 | Channel(now.red) << 16 | Channel(now.green) << 8 | Channel(now.blue);
  };
  if (fixed_look) {
    look_at(0.0f, &size, &argb);
    size *= _scale;
  }
  const std::vector<Particle>& particles = _state.particles[layer][type];
  LookMemo* memo = nullptr;
  if (!fixed_look) {
    // Grown on demand. The pointer is taken after the resize, which may move the entries.
    if (_looks.size() <= layer) _looks.resize(layer + 1);
    if (_looks[layer].size() <= type) _looks[layer].resize(type + 1);
    std::vector<LookMemo>& memos = _looks[layer][type];
    if (memos.size() < particles.size()) memos.resize(particles.size());
    memo = memos.data();
  }
  const float frame_width = static_cast<float>(desc.frame_width);
  const float frame_height = static_cast<float>(desc.frame_height);
  float hw = 0.5f * frame_width * size;
  float hh = 0.5f * frame_height * size;
  // Only curves and played frames need the particle's time of life.
  const bool animate = desc.animate;
  const bool timed = !fixed_look || animate;
  // One loop for types whose look changes over life and one for the rest, so the plain
  // loop carries none of the curves' code.
  const auto walk = [&](auto changing_look) {
    float t = 0.0f;
    for (const Particle& p : particles) {
      ParticleQuad& quad = run[filled];
      if (timed) t = p.life > 0.0f ? std::min(p.age / p.life, 1.0f) : 1.0f;
      if constexpr (decltype(changing_look)::value) {
        LookMemo& m = *memo++;
        // Equal age and life give an equal look, so an entry left by another particle after Step
        // packed the list still fits. The size is stored unscaled, so a scale change needs no
        // recomputing.
        if (!(m.age == p.age && m.life == p.life)) {
          look_at(t, &m.size, &m.argb);
          m.age = p.age;
          m.life = p.life;
        }
        size = m.size * _scale;
        argb = m.argb;
        hw = 0.5f * frame_width * size;
        hh = 0.5f * frame_height * size;
      }
      // NaN equals nothing, so a new particle's turned_angle fails this test and its first draw
      // works out the trig.
      if (!(p.turned_angle == p.angle)) Orient(p);
      // The half axes turned; the sums are grouped as turning each corner alone would round them.
      const float ux = hw * p.cosine;
      const float uy = hw * p.sine;
      const float vx = hh * p.sine;
      const float vy = hh * p.cosine;
      const float x_sum = ux + vx;
      const float x_diff = ux - vx;
      const float y_sum = uy + vy;
      const float y_diff = vy - uy;
      // Corners run clockwise from the top left: with half sizes of 8 and angle 0 they are (-8,
      // -8), (8, -8), (8, 8) and (-8, 8) from the centre.
      quad.x[0] = p.x - x_sum;
      quad.y[0] = p.y - y_diff;
      quad.x[1] = p.x + x_diff;
      quad.y[1] = p.y - y_sum;
      quad.x[2] = p.x + x_sum;
      quad.y[2] = p.y + y_diff;
      quad.x[3] = p.x - x_diff;
      quad.y[3] = p.y + y_sum;
      quad.argb = argb;
      // With 4 frames, t 0.5 shows frame 2; t 1 would give 4 and is held at 3.
      quad.frame = animate ? std::min(frames - 1, static_cast<uint32_t>(t * static_cast<float>(frames))) : p.frame;
      if (++filled == std::size(run)) {
        // The run is overwritten afterwards, so the visitor must use or copy the quads during the
        // call.
        visitor.VisitAll(run, filled);
        filled = 0;
      }
    }
  };
  if (fixed_look)
    walk(std::false_type{});
  else
    walk(std::true_type{});
  if (filled > 0) visitor.VisitAll(run, filled);
}

}  // namespace zant::platform
