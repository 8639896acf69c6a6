#include "objects/CGfxObject3d.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/AnimationFlags.h"
#include "objects/CIrrTexture.h"
#include "objects/FrameAnimationState.h"
#include "objects/GfxObject3dData.h"

namespace zant {

namespace {

constexpr float kObject3dFov = 1.3083334f;
// 16 frame-state steps per mesh frame at 30 mesh frames per second.
constexpr unsigned kStepsPerMeshFrame = 16;
constexpr float kObject3dFrameTime = 1.0f / 480.0f;

irr::video::SLight DirectionalLight3d(const irr::core::vector3df& direction) {
  irr::video::SLight light;
  light.Type = irr::video::ELT_DIRECTIONAL;
  light.Radius = 1000.0f;
  light.Direction = direction;
  light.Direction.normalize();
  return light;
}

bool EndsWithB3d(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".b3d";
}

// A B3D file whose outer chunk claims more bytes than the file holds.
bool IsCutB3d(const std::string& name, const void* bytes, unsigned size) {
  if (!EndsWithB3d(name)) return false;
  if (size < 8) return true;
  const auto* data = static_cast<const unsigned char*>(bytes);
  if (std::memcmp(data, "BB3D", 4) != 0) return false;  // the reader refuses it by itself
  const uint32_t length = data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<uint32_t>(data[7]) << 24);
  return length > size - 8;
}

}  // namespace

irr::scene::IAnimatedMesh* LoadMesh3d(irr::IrrlichtDevice* device, const std::string& name) {
  irr::scene::IAnimatedMesh* mesh = nullptr;
  if (device && kernel::fs.IsAlive()) {
    read_data_ptr data = kernel::fs->ReadFile(name.c_str());
    const void* bytes = data ? data->GetData() : nullptr;
    const unsigned size = data ? data->GetSize() : 0;
    std::vector<char> copy;
    if (data && !bytes && size > 0 && size <= INT_MAX) {
      // A stream that does not hand out its data is read whole.
      copy.resize(size);
      data->Seek(0, SEEK_SET);
      if (data->Read(copy.data(), size) == size) bytes = copy.data();
    }
    // The library takes a signed length, and its B3D reader never ends on a file cut short.
    if (bytes && size <= INT_MAX && !IsCutB3d(name, bytes, size)) {
      irr::io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(
          const_cast<void*>(bytes), static_cast<irr::s32>(size), name.c_str(), false);
      if (file) {
        mesh = device->getSceneManager()->getMesh(file);
        file->drop();
      }
    }
  }
  if (!mesh) log::Error("Error: can't load mesh %s.", name.c_str());
  return mesh;
}

bool IsDevice3dAlive(const GfxObject3dData& data) {
  return data.device && kernel::graphics3d.IsAlive() && kernel::graphics3d->GetDevice() == data.device;
}

CGfxObject3d::CGfxObject3d(const std::string& mesh_file, const std::string& frame_file, float x, float y,
                           float transparency, float zoom_x, float zoom_y)
    : AGfxObject(x, y, transparency, zoom_x, zoom_y, 0.0f, nullptr), _irr(std::make_shared<GfxObject3dData>()) {
  GfxObject3dData& irr = *_irr;
  irr.lights[0] = DirectionalLight3d({2.0f, 0.5f, 1.0f});
  irr.lights[1] = DirectionalLight3d({-1.0f, -1.0f, 1.0f});
  if (kernel::graphics3d.IsAlive()) irr.device = kernel::graphics3d->GetDevice();
  irr.mesh = LoadMesh3d(irr.device, mesh_file);
  if (!irr.mesh) return;

  irr::scene::ISceneManager* scene = irr.device->getSceneManager();
  irr::core::aabbox3df box = irr.mesh->getBoundingBox();
  if (!frame_file.empty()) {
    // A frame mesh that fails leaves the shown mesh's own box.
    if (irr::scene::IAnimatedMesh* frame = LoadMesh3d(irr.device, frame_file)) box = frame->getBoundingBox();
  }

  irr.node = scene->addAnimatedMeshSceneNode(irr.mesh, nullptr, -1, irr::core::vector3df(0, 0, 0),
                                             irr::core::vector3df(0, 0, 0), irr::core::vector3df(1, 1, 1), false);
  irr.node->setMaterialFlag(irr::video::EMF_LIGHTING, true);
  irr.node->setAnimationSpeed(30.0f);
  _frame_state =
      std::make_unique<FrameAnimationState>(kStepsPerMeshFrame * irr.mesh->getFrameCount(), kObject3dFrameTime);
  irr.wrappers.assign(irr.node->getMaterialCount(), nullptr);

  const irr::core::vector3df centre = box.getCenter();
  const irr::core::vector3df extent = box.getExtent();
  const float d = (extent.Y / 2.0f) / std::tan(kObject3dFov / 2.0f);
  const irr::core::vector3df position(centre.X, centre.Y, centre.Z - 1.5f * (d + extent.Z / 2.0f));
  irr.camera = scene->addCameraSceneNode(nullptr, position, centre, -1);
  // A flat or inverted box has no aspect ratio of its own.
  irr.camera->setAspectRatio(extent.Y > 0.0f ? extent.X / extent.Y : 1.0f);
  irr.camera->setFOV(kObject3dFov);

  for (int i = 0; i < 2; ++i) {
    irr.light_nodes[i] = scene->addLightSceneNode(nullptr, irr::core::vector3df(0, 0, 0),
                                                  irr::video::SColorf(1.0f, 1.0f, 1.0f, 1.0f), 100.0f, -1);
    irr.light_nodes[i]->setLightData(irr.lights[i]);
  }
  SetBaseSize(extent.X, extent.Y, false);
}

CGfxObject3d::~CGfxObject3d() {
  GfxObject3dData& irr = *_irr;
  if (!IsDevice3dAlive(irr)) {
    // The device took its scene, and the driver its current textures, with it.
    for (CIrrTexture*& wrapper : irr.wrappers)
      if (wrapper) static_cast<irr::video::ITexture*>(wrapper)->drop();
    return;
  }
  irr::scene::ISceneManager* scene = irr.device->getSceneManager();
  if (irr.node) irr.node->remove();
  if (irr.reference_node) irr.reference_node->remove();
  if (irr.camera) {
    // The manager holds its own reference to its active camera.
    if (scene->getActiveCamera() == irr.camera) scene->setActiveCamera(nullptr);
    irr.camera->remove();
  }
  for (irr::scene::ILightSceneNode* light : irr.light_nodes)
    if (light) light->remove();
  // A wrapper the driver still holds as a current texture lives on until its slot changes.
  for (CIrrTexture*& wrapper : irr.wrappers)
    if (wrapper) static_cast<irr::video::ITexture*>(wrapper)->drop();
  irr.wrappers.clear();
}

irr::scene::IAnimatedMeshSceneNode* CGfxObject3d::GetSceneNode() const { return _irr->node; }

irr::scene::ICameraSceneNode* CGfxObject3d::GetCamera() const { return _irr->camera; }

float CGfxObject3d::GetTexCoordScaleX() const { return _irr->tcoord_scale[0]; }

float CGfxObject3d::GetTexCoordScaleY() const { return _irr->tcoord_scale[1]; }

FrameAnimationState& CGfxObject3d::State() {
  if (!_frame_state) _frame_state = std::make_unique<FrameAnimationState>(30u, 30u);
  return *_frame_state;
}

void CGfxObject3d::SetTexture(unsigned index, texture_ptr texture) {
  GfxObject3dData& irr = *_irr;
  if (index >= irr.wrappers.size() || !irr.node || !IsDevice3dAlive(irr)) return;
  CIrrTexture* old = irr.wrappers[index];
  irr.wrappers[index] = new CIrrTexture(std::move(texture));
  irr.node->getMaterial(index).setTexture(0, irr.wrappers[index]);
  if (old) static_cast<irr::video::ITexture*>(old)->drop();
}

void CGfxObject3d::SetAnimationMode(int flags) {
  FrameAnimationState& state = State();
  if (!state.playing) {
    state.ChooseStartFrame(true);
  } else if (((state.flags ^ flags) & animation::BACKWARD) != 0) {
    state.direction = -state.direction;
  }
  state.flags = flags;
}

void CGfxObject3d::SetFrame(unsigned frame) {
  FrameAnimationState& state = State();
  if (state.frame_count > 0) state.current_frame = frame % state.frame_count;
}

void CGfxObject3d::PlayAnimation() {
  if (_frame_state) _frame_state->Start();
}

void CGfxObject3d::PauseAnimation() {
  if (_frame_state && _frame_state->playing) _frame_state->paused = true;
}

float CGfxObject3d::GetAnimationDuration() const { return _frame_state ? _frame_state->GetDuration() : 0.0f; }

unsigned CGfxObject3d::GetFrame() const { return _frame_state ? _frame_state->current_frame : 0; }

bool CGfxObject3d::IsAnimationPlaying() const { return _frame_state && _frame_state->playing && !_frame_state->paused; }

bool CGfxObject3d::IsAnimationPaused() const { return _frame_state && _frame_state->paused; }

void CGfxObject3d::OnTransparencyChanged() {
  if (!_irr->node || !IsDevice3dAlive(*_irr)) return;
  const float transparency = GetTransparency();
  // Written so that NaN counts as opaque.
  const irr::u32 alpha =
      transparency > 0.0f ? static_cast<irr::u32>((1.0f - std::fmin(transparency, 1.0f)) * 255.0f + 0.5f) : 255u;
  irr::scene::IAnimatedMeshSceneNode* node = _irr->node;
  for (irr::u32 i = 0; i < node->getMaterialCount(); ++i) {
    irr::video::SMaterial& material = node->getMaterial(i);
    material.AmbientColor.setAlpha(alpha);
    material.DiffuseColor.setAlpha(alpha);
    material.EmissiveColor.setAlpha(alpha);
    material.SpecularColor.setAlpha(alpha);
  }
}

void CGfxObject3d::OnUpdate(float dt) {
  FrameAnimationState& state = State();
  state.Update(dt);
  if (_irr->node && IsDevice3dAlive(*_irr))
    _irr->node->setCurrentFrame(static_cast<float>(state.current_frame) / static_cast<float>(kStepsPerMeshFrame));
}

void CGfxObject3d::OnRender() {
  GfxObject3dData& irr = *_irr;
  if (!irr.node || !IsDevice3dAlive(irr) || !kernel::graphics.IsAlive()) return;
  const float x = GetX(), y = GetY(), width = GetWidth(), height = GetHeight();
  // Below one pixel there is nothing to show, and a viewport of width 0 would mean the
  // whole screen.
  if (!(width >= 1.0f) || !(height >= 1.0f)) return;
  // A rectangle past the int range cannot be a viewport.
  const float far_edge = static_cast<float>(INT_MAX / 2);
  if (!(std::fabs(x) < far_edge && std::fabs(y) < far_edge && width < far_edge && height < far_edge)) return;

  IGraphics& graphics = *kernel::graphics.Get();
  const RenderState saved = graphics.GetCurrentRenderState();
  irr::video::IVideoDriver* driver = irr.device->getVideoDriver();
  driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
  driver->setViewPort(irr::core::rect<irr::s32>(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                                                static_cast<int>(y + height)));
  driver->deleteAllDynamicLights();
  graphics.Clear(0, 2);
  // Rendered one by one: registering would grow the manager's render lists, which only its
  // own pass empties, and registering a light resets a directional light's direction.
  irr.camera->render();
  irr.light_nodes[0]->render();
  irr.light_nodes[1]->render();
  irr.node->render();
  // A full-screen viewport brings the 2D transforms back; the saved record turns lighting,
  // z test and culling off again.
  driver->setViewPort(irr::core::rect<irr::s32>(0, 0, 0, 0));
  driver->endScene();
  driver->deleteAllDynamicLights();
  graphics.ApplyRenderState(saved);
}

float WrapAngle(float degrees) {
  // Past a few turns a loop would take for ever (or never end for an infinity).
  if (!std::isfinite(degrees)) return degrees;
  if (std::fabs(degrees) > 360.0f * 1024.0f) degrees = std::fmod(degrees, 360.0f);
  while (degrees > 360.0f) degrees -= 360.0f;
  while (degrees < 0.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace zant
