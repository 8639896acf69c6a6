#include "Gallery.h"

#include <algorithm>

#include "GalleryObject3d.h"
#include "GalleryPage.h"
#include "GalleryScene.h"
#include "kernel/IWindow.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "systems/ILoop.h"
#include "systems/IMagic.h"
#include "systems/engine.h"

namespace zant::gallery {

namespace {

constexpr const char* kGalleryParticles = "Settings/particles.xml";
// An emitter of the particles script: when it is known, the script is in already.
constexpr const char* kGalleryParticlesProbe = "sparks";

// As the game does at its initialisation, after the engine start-up (whose Magic system
// starts empty); a caller that loaded the script already keeps what it has.
void OpenGalleryParticles() {
  if (!engine::magic.IsAlive() || engine::magic->HasEmitter(kGalleryParticlesProbe)) return;
  const unsigned files = engine::magic->OpenScript(kGalleryParticles);
  engine::magic->LoadFiles(files);
}

}  // namespace

Gallery::Gallery(const GalleryConfig& config) {
  OpenGalleryParticles();
  RegisterGalleryControls();
  _scene = std::make_shared<GalleryScene>(config);
  // The layout is built once, in the language asked for.
  if (!config.language.empty() && !_scene->SelectLanguage(config.language))
    log::Warning("Gallery: no language %s.", config.language.c_str());
  _scene->Load();
  _scene->Start();
  _scene->OpenNow();
}

Gallery::~Gallery() {
  // A run of RunFrames holds the scene: ending it stops the scene.
  if (_driving && engine::loop.IsAlive()) engine::loop->RunFrame(nullptr);
  _scene->TearDown();
  _scene->Stop();
  _scene->Unload();
  _scene->RemoveAllChildren();
}

bool Gallery::ShowPage(const std::string& name) { return _scene->ShowPage(name); }

void Gallery::RunFrames(unsigned n) {
  if (!engine::loop.IsAlive() || !kernel::window.IsAlive()) return;
  _driving = true;
  // The loop lets a frame through only once its period has passed.
  const unsigned target = engine::loop->GetFrameNumber() + n;
  while (engine::loop->GetFrameNumber() < target && kernel::window->IsActive())
    if (engine::loop->RunFrame(_scene.get()) != 0) return;
}

AScene& Gallery::Scene() { return *_scene; }

IRunnable& Gallery::Runnable() { return *_scene; }

bool Gallery::IsLastFrame() const { return _scene->IsLastFrame(); }

namespace {

std::vector<std::string>& GalleryPageNames() {
  static std::vector<std::string> names = {"buttons", "values", "text", "media", "dialog", "3d"};
  return names;
}

std::vector<std::shared_ptr<GalleryPage>>& GalleryAddedPages() {
  static std::vector<std::shared_ptr<GalleryPage>> pages;
  return pages;
}

}  // namespace

bool Gallery::AddPage(std::shared_ptr<GalleryPage> page) {
  if (!page) return false;
  const std::string name = page->Name();
  std::vector<std::string>& names = GalleryPageNames();
  if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) {
    log::Warning("Gallery: a page named '%s' cannot be added.", name.c_str());
    return false;
  }
  names.push_back(name);
  GalleryAddedPages().push_back(std::move(page));
  return true;
}

const std::vector<std::shared_ptr<GalleryPage>>& Gallery::AddedPages() { return GalleryAddedPages(); }

const std::vector<std::string>& Gallery::PageNames() { return GalleryPageNames(); }

const std::vector<std::string>& Gallery::Languages() {
  static const std::vector<std::string> codes = {"en", "de", "ru"};
  return codes;
}

const std::vector<std::string>& Gallery::ValueNames() {
  static const std::vector<std::string> names = {"gallery_coins", "gallery_level", "gallery_stars"};
  return names;
}

}  // namespace zant::gallery
