/*
 * Plays one emitter of the particle library and tracks whether it is stopped, emitting or
 * stopping. Start sets it emitting; StopEmitting only interrupts it, so Update and Render carry on
 * until the library's Update reports the end and Halt stops it; Kill goes to Halt at once. Methods
 * reach the library through Library(), which gives null once the owning system is gone, and they
 * then do nothing. Changes to what is on screen are reported through core::picture::Changed.
 */
#include "systems/magic/impl/CMagicEmitterImpl.h"

#include <utility>

#include "core/picture.h"
#include "os/os.h"
#include "systems/magic/impl/CMagicSystem.h"

namespace zant::engine_impl {

namespace {

// Numbers the state files of the whole process.
unsigned g_state_files = 0;

void DeleteStateFile(const std::string& path) {
  if (path.empty() || !os::io.IsAlive()) return;
  if (os::io->FileExists(path.c_str())) os::io->DeleteFile(path.c_str());
}

}  // namespace

// Copies the library's follow settings into the cached modes, so that SetPosition and SetDirection
// call the library about a mode only when it really changes.
CMagicEmitterImpl::CMagicEmitterImpl(platform::ParticleEmitterId handle, CMagicSystem* system,
                                     std::shared_ptr<const bool> system_alive, bool owns_handle)
    : _handle(handle), _system(system), _system_alive(std::move(system_alive)), _owns_handle(owns_handle) {
  platform::IParticleLibrary* library = Library();
  if (!library) return;
  _position_mode = library->FollowPosition(_handle) ? 1 : 0;
  _direction_mode = library->FollowDirection(_handle) ? 1 : 0;
  library->Restart(_handle);
  _refresh_state_file = library->StartsPrewarmed(_handle);
}

CMagicEmitterImpl::~CMagicEmitterImpl() {
  DeleteStateFile(_state_file);
  platform::IParticleLibrary* library = Library();
  // A handle that is not owned stays loaded for whoever does own it.
  if (library && _owns_handle) library->Unload(_handle);
}

platform::IParticleLibrary* CMagicEmitterImpl::Library() const {
  // The shared flag outlives the system, so it must be tested before _system is dereferenced: the
  // raw pointer may dangle by then.
  return _system && _system_alive && *_system_alive ? &_system->Library() : nullptr;
}

void CMagicEmitterImpl::Rewind() {
  platform::IParticleLibrary* library = Library();
  if (!library) return;
  if (library->StartsPrewarmed(_handle)) {
    // The flag is set at construction for a pre-warmed emitter and cleared here, so an emitter
    // takes one number at its first such rewind and keeps that name. The numbering starts at 0 in
    // each process, so a file of that name may be left from an earlier run and is deleted.
    if (_refresh_state_file) {
      _state_file = _system->StateFolder() + "mp_" + std::to_string(g_state_files++);
      DeleteStateFile(_state_file);
      _refresh_state_file = false;
    }
    // Our library keeps the pre-warmed start in memory and writes no file.
    library->GoToPrewarmed(_handle);
  } else {
    library->Restart(_handle);
  }
  // Drops the time carried towards the next fixed step, so the rewound effect does not start
  // part-way into one.
  _time = 0.0f;
  core::picture::Changed();
}

void CMagicEmitterImpl::Halt(platform::IParticleLibrary& library) {
  library.SetInterrupt(_handle, false);
  library.Restart(_handle);
  library.Stop(_handle);
  _state = kStopped;
  core::picture::Changed();
}

void CMagicEmitterImpl::Start(bool restart) {
  platform::IParticleLibrary* library = Library();
  if (!library) return;
  // Restarting an effect that is already emitting ends after this rewind. A stopping one goes on
  // below to clear its interrupt, and without restart it resumes where it is. From kStopped the
  // restart flag changes nothing; only the interval check can rewind.
  if (restart && _state != kStopped) Rewind();
  if (_state == kEmitting) return;
  library->SetInterrupt(_handle, false);
  if (!library->InInterval(_handle)) Rewind();
  _state = kEmitting;
  core::picture::Changed();
}

void CMagicEmitterImpl::StopEmitting() {
  platform::IParticleLibrary* library = Library();
  if (!library || _state != kEmitting) return;
  library->SetInterrupt(_handle, true);
  _state = kStopping;
}

void CMagicEmitterImpl::Kill() {
  platform::IParticleLibrary* library = Library();
  if (!library || _state == kStopped) return;
  Halt(*library);
}

void CMagicEmitterImpl::SetLoop(bool loop) {
  if (platform::IParticleLibrary* library = Library())
    library->SetLoopMode(_handle, loop ? platform::kParticleLoop : platform::kParticlePlayOnce);
}

bool CMagicEmitterImpl::IsLooped() const {
  const platform::IParticleLibrary* library = Library();
  return library && library->LoopMode(_handle) == platform::kParticleLoop;
}

void CMagicEmitterImpl::SetPosition(const core::vec2& position, int mode) {
  platform::IParticleLibrary* library = Library();
  if (!library) return;
  // Mode 1 follows the position; any other value turns following off.
  if (mode != _position_mode) {
    _position_mode = mode;
    library->SetFollowPosition(_handle, mode == 1);
  }
  library->SetPosition(_handle, position.x, position.y);
}

void CMagicEmitterImpl::SetDirection(float degrees, int mode) {
  platform::IParticleLibrary* library = Library();
  if (!library) return;
  if (mode != _direction_mode) {
    _direction_mode = mode;
    library->SetFollowDirection(_handle, mode == 1);
  }
  // Objects turn clockwise on screen, the library counter-clockwise.
  library->SetDirection(_handle, -degrees);
}

void CMagicEmitterImpl::SetScale(float scale) {
  if (platform::IParticleLibrary* library = Library()) library->SetScale(_handle, scale);
}

void CMagicEmitterImpl::SetRandomMode(int mode) {
  if (platform::IParticleLibrary* library = Library()) library->SetRandomMode(_handle, mode);
}

void CMagicEmitterImpl::Update(double seconds) {
  platform::IParticleLibrary* library = Library();
  if (!library || _state == kStopped) return;
  double ms = seconds * 1000.0;
  // With interpolation the library takes the frame's time as it is. Without it, time is collected
  // until a full step is due: with a 40 ms step and 16 ms frames, the third call reaches 48, runs
  // one step and carries 8. A single 100 ms frame leaves 60, which is cut to 40, so the next call
  // runs a step as well.
  if (!library->Interpolation(_handle)) {
    const double step = library->StepMs(_handle);
    _time += static_cast<float>(ms);
    if (_time < step) return;
    // One step per call; whatever frames longer than the step leave over is capped at
    // one step, so a slow stretch neither builds a backlog to catch up on later nor lets
    // the carried time grow until its precision decays.
    _time -= static_cast<float>(step);
    if (_time > step) _time = static_cast<float>(step);
    ms = step;
  }
  // Living particles move.
  core::picture::Changed();
  // False means the effect has ended, whether by itself or after an interrupt, and this is where
  // kStopping becomes kStopped.
  if (!library->Update(_handle, ms)) Halt(*library);
}

void CMagicEmitterImpl::Render() {
  platform::IParticleLibrary* library = Library();
  if (!library || _state == kStopped) return;
  // Goes from the last layer down to 0, which is therefore drawn last. The test comes before the
  // decrement, so the unsigned index is safe for a count of 0. The types below run the same way.
  for (uint32_t layer = library->LayerCount(_handle); layer-- > 0;) {
    const platform::ParticleLayerRef layer_ref{_handle, layer};
    if (!library->InInterval(layer_ref)) continue;
    for (uint32_t type = library->TypeCount(layer_ref); type-- > 0;)
      _system->DrawType({_handle, layer, type}, _transparency);
  }
}

}  // namespace zant::engine_impl
