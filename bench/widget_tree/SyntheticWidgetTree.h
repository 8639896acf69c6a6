// E7's synthetic widget tree: root > 10 boxes > 3 boxes each > 9 leaves each, 311
// widgets, each leaf doing a control's worth of work a frame. Shared by the widget-tree
// benchmark and the engine frame benchmark, which sets the real gallery page beside it.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "gui/AWidget.h"
#include "gui/AWidgetContainer.h"

namespace zant::bench::synthetic_tree {

constexpr int kDialogs = 10;
constexpr int kPanels = 3;
constexpr int kLeaves = 9;
constexpr float kDt = 1.0f / 240.0f;

// A control's worth of work: a pulsing value and four vertices written a frame. Like
// most controls it takes the mouse and no keys; dialogs and panels listen to the keys.
struct Quad {
  float x[4];
  float y[4];
};

class Leaf final : public AWidget {
public:
  Leaf(std::vector<Quad>& out, float x, float y) : AWidget(0, 1, Opened), _out(out) {
    AssignPosition(x, y);
    SetSize(20, 20);
  }
  bool DoUpdate(float dt) override {
    _phase += dt * 3.0f;
    if (_phase > 6.2831853f) _phase -= 6.2831853f;
    _scale = 1.0f + 0.05f * std::sin(_phase);
    return true;
  }
  void DoRender() override {
    Quad& q = _out[_slot++ % _out.size()];
    const float w = GetWidth() * _scale;
    const float h = GetHeight() * _scale;
    q.x[0] = q.x[3] = GetX();
    q.x[1] = q.x[2] = GetX() + w;
    q.y[0] = q.y[1] = GetY();
    q.y[2] = q.y[3] = GetY() + h;
  }

private:
  std::vector<Quad>& _out;
  float _phase = 0.0f;
  float _scale = 1.0f;
  size_t _slot = 0;
};

class Box final : public AWidgetContainer {
public:
  Box(float x, float y, float w, float h) : AWidgetContainer(1, 1, Opened) {
    AssignPosition(x, y);
    SetSize(w, h);
  }
  bool DoUpdate(float) override { return true; }
  void DoRender() override {}
};

// root > 10 dialogs > 3 panels each > 9 leaves each: 311 widgets. The pointer rests at
// (0, 0) (no mouse device), over the first dialog's first panel. Dialogs and panels are
// of type B.
template <class B>
struct TreeOf {
  TreeOf() : quads(512) {
    root = std::make_shared<Box>(0.0f, 0.0f, 1024.0f, 768.0f);
    for (int d = 0; d < kDialogs; ++d) {
      auto dialog = std::make_shared<B>(d * 90.0f, 0.0f, 90.0f, 700.0f);
      root->AddChild(dialog);
      all.push_back(dialog.get());
      for (int p = 0; p < kPanels; ++p) {
        auto panel = std::make_shared<B>(d * 90.0f, p * 230.0f, 90.0f, 230.0f);
        dialog->AddChild(panel);
        all.push_back(panel.get());
        for (int l = 0; l < kLeaves; ++l) {
          auto leaf = std::make_shared<Leaf>(quads, d * 90.0f + (l % 3) * 30.0f, p * 230.0f + (l / 3) * 30.0f);
          panel->AddChild(leaf);
          all.push_back(leaf.get());
        }
      }
    }
  }
  std::vector<Quad> quads;
  std::shared_ptr<Box> root;
  std::vector<AWidget*> all;  // every widget below the root, for the flat loop
};
using Tree = TreeOf<Box>;

}  // namespace zant::bench::synthetic_tree
