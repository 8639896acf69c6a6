/*
 * Builds a picture from XML as a list of layer containers holding sprites, emitters and labels,
 * then passes updates, drawing and settings on to those layers. Load replaces the whole list, and
 * the helpers above the class make one layer or one item each, dropping items they cannot build.
 * Setters go to every layer, while the getters answer from the first one. The observer is stored
 * on the items, so it has to be set after loading.
 */
#include "gui/CPicture.h"

#include <string>

#include "core/picture.h"
#include "objects/AEmitter.h"
#include "objects/CGfxObjectContainer.h"
#include "objects/CLabel.h"
#include "objects/CScrollEffect.h"
#include "objects/CSprite.h"
#include "objects/CTransformEffect.h"
#include "objects/LabelStyle.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "systems/ILocale.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

namespace {

// Direct children only: an item's own effects must never be read as its layer's.
constexpr const char* kLayerPath = "Layer";
constexpr const char* kItemPath = "Item";
constexpr const char* kTransformationPath = "Transformation";
constexpr const char* kScrollingPath = "Scrolling";

std::shared_ptr<AGfxObject> MakePictureSprite(const std::string& name, const CXmlNode& item, core::vec2 at) {
  if (!resources::sprites.IsAlive()) return nullptr;
  auto sprite =
      std::make_shared<CSprite>(resources::sprites->GetSprite(name), at.x, at.y, item.GetAttributeFloat("width", 0.0f),
                                item.GetAttributeFloat("height", 0.0f), item.GetAttributeFloat("angle", 0.0f));
  if (sprite->HasAnimation()) sprite->PlayAnimation();
  return sprite;
}

std::shared_ptr<AGfxObject> MakePictureEmitter(const std::string& name, const CXmlNode& item, core::vec2 at) {
  if (!engine::particles.IsAlive()) return nullptr;
  std::shared_ptr<AEmitter> emitter = engine::particles->CreateEmitter(name, at.x, at.y, true);
  if (!emitter) return nullptr;
  // SetLoop is called only when the query succeeds; otherwise the emitter keeps the looping it was
  // created with.
  bool loop = false;
  if (item.QueryAttributeBool("loop", loop, false)) emitter->SetLoop(loop);
  return emitter;
}

std::shared_ptr<AGfxObject> MakePictureLabel(const std::string& name, const CXmlNode& item, core::vec2 at) {
  // Stands in when there is no locale, so the label is still made, whereas a sprite or emitter
  // without its system is left out.
  static const LabelStyle kNoLocaleStyle;
  const LabelStyle& style = engine::locale.IsAlive() ? engine::locale->GetStyle(name) : kNoLocaleStyle;
  return std::make_shared<CLabel>(item.GetAttribute("string"), style, at.x, at.y, 0.0f, 0.0f, 0.0f);
}

// The object an Item describes, with its scale, effects and scrolls; null when the item
// is left out.
std::shared_ptr<AGfxObject> MakePictureItem(const CXmlNode& item, const std::shared_ptr<CScrollEffect>& layer_scroll) {
  // The alias wins over the style: alias "" with style "title" gives "title". With both empty the
  // item has no name to look up and is left out.
  std::string name = item.GetAttribute("alias");
  if (name.empty()) name = item.GetAttribute("style");
  if (name.empty()) return nullptr;
  const std::string type = item.GetAttribute("type");
  const core::vec2 at = item.GetAttributeVec2("offset", core::vec2());
  std::shared_ptr<AGfxObject> object;
  if (type == "sprite") {
    object = MakePictureSprite(name, item, at);
  } else if (type == "emitter") {
    object = MakePictureEmitter(name, item, at);
  } else if (type == "label") {
    object = MakePictureLabel(name, item, at);
  }
  // An unknown type ends here too, because no branch above has set the object.
  if (!object) return nullptr;

  // A scale of (0, 0) means "not given" and leaves the object's own scale. One non-zero part is
  // enough to apply it, so (0, 2) is set as it stands.
  const core::vec2 scale = item.GetAttributeScale("scale", core::vec2());
  if (scale.x != 0.0f || scale.y != 0.0f) object->SetScale(scale);
  const CXmlNodeList transformations = item.GetNodes(kTransformationPath);
  for (unsigned i = 0; i < transformations.GetCount(); ++i)
    object->AddEffect(std::make_shared<CTransformEffect>(transformations.GetNode(i), nullptr));
  const CXmlNode scrolling = item.GetNode(kScrollingPath);
  if (scrolling.IsValid()) {
    // A negative slot means there is no effect to play. Scrolls are started at once, while the
    // transformations above are only added.
    const int slot = object->AddEffect(std::make_shared<CScrollEffect>(scrolling));
    if (slot >= 0) object->PlayEffect(slot);
  }
  // An item with its own Scrolling node gets both scrolls, its own first.
  if (layer_scroll) {
    // Each item scrolls on its own copy.
    const int slot = object->AddEffect(layer_scroll->Clone());
    if (slot >= 0) object->PlayEffect(slot);
  }
  return object;
}

std::shared_ptr<CGfxObjectContainer> MakePictureLayer(const CXmlNode& node) {
  auto layer = std::make_shared<CGfxObjectContainer>();
  const CXmlNodeList transformations = node.GetNodes(kTransformationPath);
  for (unsigned i = 0; i < transformations.GetCount(); ++i)
    layer->AddEffect(std::make_shared<CTransformEffect>(transformations.GetNode(i), nullptr));
  // Serves only as a pattern for the items and is not added to the container itself. Without a
  // valid Scrolling node it stays null and the items get no layer scroll.
  std::shared_ptr<CScrollEffect> scroll;
  const CXmlNode scrolling = node.GetNode(kScrollingPath);
  if (scrolling.IsValid()) scroll = std::make_shared<CScrollEffect>(scrolling);
  const CXmlNodeList items = node.GetNodes(kItemPath);
  for (unsigned i = 0; i < items.GetCount(); ++i) {
    std::shared_ptr<AGfxObject> item = MakePictureItem(items.GetNode(i), scroll);
    if (!item) continue;
    // This has to come before AddChild, because the move leaves item empty.
    item->SetPostEffecter(layer.get());
    layer->AddChild(std::move(item));
  }
  layer->SetTransformChildren(true);
  return layer;
}

}  // namespace

CPicture::CPicture(const CXmlNode& node, IEffectObserver* observer) : AWidget(node, 0, 1, AWidget::Opened) {
  // Loading comes first because SetObserver reaches only the items that exist when it is called.
  Load(node);
  SetObserver(observer);
}

CPicture::~CPicture() = default;

void CPicture::Load(const CXmlNode& node) {
  // Clearing first makes a repeated Load replace the picture instead of adding to it.
  _layers.clear();
  const CXmlNodeList layers = node.GetNodes(kLayerPath);
  for (unsigned i = 0; i < layers.GetCount(); ++i) _layers.push_back(MakePictureLayer(layers.GetNode(i)));
}

// Layers themselves are not given the observer. After another Load the new items need a fresh
// call.
void CPicture::SetObserver(IEffectObserver* observer) {
  for (const auto& layer : _layers) {
    if (!layer) continue;
    for (const std::shared_ptr<AGfxObject>& item : layer->GetChildren())
      if (item) item->SetObserver(observer);
  }
}

void CPicture::SetLayersOrigin(float x, float y) {
  core::picture::Changed();
  for (const auto& layer : _layers)
    if (layer) layer->SetOrigin(x, y);
}

void CPicture::ApplyToLayers(const LayerSetter& setter, float value) {
  // An empty setter is caught once here, since the loop calls it without testing it again.
  if (!setter) return;
  for (const auto& layer : _layers)
    if (layer) setter(*layer, value);
}

void CPicture::ApplyToLayersXY(const LayerSetterXY& setter, float x, float y) {
  if (!setter) return;
  for (const auto& layer : _layers)
    if (layer) setter(*layer, x, y);
}

void CPicture::SetRenderToTarget(bool on) {
  core::picture::Changed();
  for (const auto& layer : _layers)
    if (layer) layer->SetRenderToTarget(on);
}

// Setters treat all layers alike, so the first one answers for the picture; with no layers the
// result is 0.
float CPicture::GetLayersTransparency() const {
  return _layers.empty() || !_layers.front() ? 0.0f : _layers.front()->GetTransparency();
}

core::vec2 CPicture::GetLayersScale() const {
  return _layers.empty() || !_layers.front() ? core::vec2() : _layers.front()->GetScale();
}

core::vec2 CPicture::GetLayersOrigin() const {
  return _layers.empty() || !_layers.front() ? core::vec2() : _layers.front()->GetOrigin();
}

// Each layer takes the picture's new position itself, with no offset of its own.
bool CPicture::OnMoving(float& x, float& y) {
  for (const auto& layer : _layers)
    if (layer) layer->SetPosition(x, y);
  return true;
}

// The index is checked against the current size on each pass, so the loop survives a change of
// _layers that would invalidate the iterators of a range-based loop.
bool CPicture::DoUpdate(float dt) {
  // An effect handler may reload the picture: each layer is held while it updates.
  for (size_t i = 0; i < _layers.size(); ++i) {
    const std::shared_ptr<CGfxObjectContainer> layer = _layers[i];
    if (layer) layer->Update(dt);
  }
  return true;
}

// Layers are drawn in the order of their nodes, so later ones come out over earlier ones.
void CPicture::DoRender() {
  for (const auto& layer : _layers)
    if (layer) layer->Render();
}

}  // namespace zant
