#include "platform/particles/CParticleLibrary.h"

namespace zant::platform {

void CParticleLibrary::SetWarningSink(std::function<void(const std::string&)> /*sink*/) { }
void CParticleLibrary::SetSeed(uint64_t /*seed*/) { }
ParticleOpenResult CParticleLibrary::OpenFile(const void* /*bytes*/, size_t /*size*/, ParticleFileId& /*file*/) { return ParticleOpenResult::Failed; }
const std::string& CParticleLibrary::LastOpenError() const { static const std::string kEmpty; return kEmpty; }
std::vector<ParticleFolderItem> CParticleLibrary::ListFolder(ParticleFileId /*file*/, std::string_view /*path*/) const { return {}; }
ParticleEmitterId CParticleLibrary::LoadEmitter(ParticleFileId /*file*/, std::string_view /*path*/) { return {}; }
void CParticleLibrary::CloseAllFiles() { }
const std::string& CParticleLibrary::Name(ParticleEmitterId /*emitter*/) const { static const std::string kEmpty; return kEmpty; }
void CParticleLibrary::SetInterpolation(ParticleEmitterId /*emitter*/, bool /*on*/) { }
bool CParticleLibrary::Interpolation(ParticleEmitterId /*emitter*/) const { return {}; }
void CParticleLibrary::SetLoopMode(ParticleEmitterId /*emitter*/, int /*mode*/) { }
int CParticleLibrary::LoopMode(ParticleEmitterId /*emitter*/) const { return -1; }
void CParticleLibrary::SetFollowPosition(ParticleEmitterId /*emitter*/, bool /*on*/) { }
bool CParticleLibrary::FollowPosition(ParticleEmitterId /*emitter*/) const { return {}; }
void CParticleLibrary::SetFollowDirection(ParticleEmitterId /*emitter*/, bool /*on*/) { }
bool CParticleLibrary::FollowDirection(ParticleEmitterId /*emitter*/) const { return {}; }
double CParticleLibrary::StepMs(ParticleEmitterId /*emitter*/) const { return {}; }
double CParticleLibrary::DurationMs(ParticleEmitterId /*emitter*/) const { return {}; }
void CParticleLibrary::SetScale(ParticleEmitterId /*emitter*/, float /*scale*/) { }
void CParticleLibrary::SetRandomMode(ParticleEmitterId /*emitter*/, int /*mode*/) { }
void CParticleLibrary::SetPosition(ParticleEmitterId /*emitter*/, float /*x*/, float /*y*/) { }
void CParticleLibrary::SetDirection(ParticleEmitterId /*emitter*/, float /*degrees*/) { }
void CParticleLibrary::BuildAtlases(int /*width*/, int /*height*/, int /*padding*/, float /*shrink_step*/) { }
const std::vector<ParticleAtlas>& CParticleLibrary::Atlases() const { static const std::vector<ParticleAtlas> kNone; return kNone; }
uint32_t CParticleLibrary::LayerCount(ParticleEmitterId /*emitter*/) const { return {}; }
uint32_t CParticleLibrary::TypeCount(ParticleLayerRef /*layer*/) const { return {}; }
uint32_t CParticleLibrary::FrameCount(ParticleTypeRef /*type*/) const { return {}; }
ParticleFrameUv CParticleLibrary::FrameUv(ParticleTypeRef /*type*/, uint32_t /*frame*/) const { return {}; }
int CParticleLibrary::AtlasOf(ParticleTypeRef /*type*/) const { return -1; }
void CParticleLibrary::SetTextureId(ParticleTypeRef /*type*/, int /*id*/) { }
int CParticleLibrary::TextureId(ParticleTypeRef /*type*/) const { return -1; }
ParticleEmitterId CParticleLibrary::Duplicate(ParticleEmitterId /*emitter*/) { return {}; }
void CParticleLibrary::Unload(ParticleEmitterId /*emitter*/) { }
void CParticleLibrary::Restart(ParticleEmitterId /*emitter*/) { }
void CParticleLibrary::Stop(ParticleEmitterId /*emitter*/) { }
void CParticleLibrary::SetInterrupt(ParticleEmitterId /*emitter*/, bool /*on*/) { }
bool CParticleLibrary::Interrupted(ParticleEmitterId /*emitter*/) const { return {}; }
bool CParticleLibrary::InInterval(ParticleEmitterId /*emitter*/) const { return {}; }
bool CParticleLibrary::InInterval(ParticleLayerRef /*layer*/) const { return {}; }
bool CParticleLibrary::StartsPrewarmed(ParticleEmitterId /*emitter*/) const { return {}; }
void CParticleLibrary::GoToPrewarmed(ParticleEmitterId /*emitter*/) { }
bool CParticleLibrary::Update(ParticleEmitterId /*emitter*/, double /*ms*/) { return {}; }
uint32_t CParticleLibrary::LivingCount(ParticleEmitterId /*emitter*/) const { return {}; }
bool CParticleLibrary::Additive(ParticleTypeRef /*type*/) const { return {}; }
void CParticleLibrary::ForEachParticle(ParticleTypeRef /*type*/, IParticleVisitor& /*visitor*/) const { }

std::unique_ptr<IParticleLibrary> CreateParticleLibrary() { return std::make_unique<CParticleLibrary>(); }

}  // namespace zant::platform
