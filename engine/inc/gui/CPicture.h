// A widget that shows a picture described in XML: a stack of layers, each a group of
// sprites, particle emitters and labels, with timed transformations and endless scrolling
// on whole layers or single items. Backgrounds and animated scenery; the scripted intro
// and outro move, zoom and fade whole pictures through the layer operations.
//
// The layers start at (0, 0): the widget's own left and top do not move them, a later
// move of the widget puts every layer at the new position. Transformations play as their
// own animation mode says; the loader starts only the scrolls. Items that cannot be made
// (an unknown type, no name, an emitter the particles system does not know) are left out.
// Update the picture only from an update step: a layer faded through its render target
// draws it there. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/vec2.h"
#include "gui/AWidget.h"

namespace zant {

class AGfxObject;
class CGfxObjectContainer;
class CXmlNode;
class IEffectObserver;

class CPicture : public AWidget {
public:
  // A one-float setter of a graphic object, e.g. [](AGfxObject& o, float t) { o.SetTransparency(t); }.
  using LayerSetter = std::function<void(AGfxObject&, float)>;
  // A two-float setter, e.g. [](AGfxObject& o, float x, float y) { o.SetScale(x, y); }.
  using LayerSetterXY = std::function<void(AGfxObject&, float, float)>;

  // The widget from the node (keyboard mode 0, mouse mode 1, opened), its layers, and the
  // observer of every item.
  CPicture(const CXmlNode& node, IEffectObserver* observer);
  ~CPicture() override;

  // Replaces every layer with those of the node's Layer children. The new items have no
  // observer until SetObserver.
  void Load(const CXmlNode& node);
  // The effect observer of every item (not of the layers).
  void SetObserver(IEffectObserver* observer);

  void SetLayersOrigin(float x, float y);
  void ApplyToLayers(const LayerSetter& setter, float value);
  void ApplyToLayersXY(const LayerSetterXY& setter, float x, float y);
  // Lets a half-transparent layer of two or more items fade as one picture.
  void SetRenderToTarget(bool on);
  // Of the first layer; 0 or (0, 0) without layers.
  float GetLayersTransparency() const;
  core::vec2 GetLayersScale() const;
  core::vec2 GetLayersOrigin() const;

  const std::vector<std::shared_ptr<CGfxObjectContainer>>& GetLayers() const { return _layers; }

protected:
  bool OnMoving(float& x, float& y) override;
  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  std::vector<std::shared_ptr<CGfxObjectContainer>> _layers;
};

}  // namespace zant
