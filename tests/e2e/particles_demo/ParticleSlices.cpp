#include "ParticleSlices.h"

#include <algorithm>

#include "systems/IMagic.h"
#include "systems/engine.h"

namespace zant::demo {

unsigned ParticleSlices::Open(unsigned steps) {
  _files = engine::magic.IsAlive() ? engine::magic->OpenScript(kParticles) : 0;
  _steps = std::max(1u, steps);
  _step = 0;
  return _files;
}

bool ParticleSlices::LoadStep() {
  if (!engine::magic.IsAlive() || _step >= _steps) return true;
  ++_step;
  // Rounded up, so the last step reaches every file.
  engine::magic->LoadFiles((_files * _step + _steps - 1) / _steps);
  return _step == _steps;
}

}  // namespace zant::demo
