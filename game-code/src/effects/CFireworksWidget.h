// A fireworks show: rockets rise from below the screen to random points of a target
// rectangle and burst. It launches them in batches with random delays, refills a batch
// as rockets die until told to stop, and closes itself when the last one is gone.
// Made by code from an element of its owner's settings, not by the control registry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "core/timer.h"
#include "effects/FireworkData.h"
#include "gui/AWidget.h"

namespace zant {
class AEmitter;
class CXmlNodeList;
}  // namespace zant

// One rocket, waiting for its launch delay or in the air.
struct FireworkInstance {
  std::shared_ptr<zant::AEmitter> flight;
  std::shared_ptr<zant::AEmitter> explosion;
  zant::core::timer delay;
};

class CFireworksWidget : public zant::AWidget {
public:
  // The element's settings; `defaults` when it has no Firework item; then the filter.
  // Closed, with nothing launched until Start.
  CFireworksWidget(const zant::CXmlNode& node, const std::vector<FireworkData>& defaults, int order);
  CFireworksWidget(const zant::CXmlNode& node, int order);
  ~CFireworksWidget() override;

  // The Firework elements of `nodes`.
  static std::vector<FireworkData> LoadFireworkItems(const zant::CXmlNodeList& nodes);

  // Clears the items and reads the element (without the default items or the filter).
  void LoadSettings(const zant::CXmlNode& node);
  void SetDestRect(int left, int top, int right, int bottom);
  using zant::AWidget::Start;
  // Opens and, with nothing in the air, launches a batch (twice one when doubled). A show
  // without items stays closed.
  void Start(bool doubled);
  // The rockets in the air finish; no new batch.
  void StopLaunching();
  // Drops the rockets still waiting for their delay.
  void RemovePending();
  // Drops every rocket and closes.
  void Cancel();
  void Restart();
  void Launch(int count);
  bool HasFireworks() const { return !_rockets.empty(); }

  const std::vector<FireworkData>& GetItems() const { return _items; }
  const std::vector<FireworkInstance>& GetRockets() const { return _rockets; }
  int GetFireworksCount() const { return _fireworks_count; }
  const zant::core::int_rect& GetDestRect() const { return _dest_rect; }
  bool IsStopped() const { return _stop; }

  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  void ApplyFilter();
  static bool UpdateRocket(FireworkInstance& rocket, float dt);

  std::vector<FireworkData> _items;
  std::string _filter;
  zant::core::int_rect _dest_rect;
  float _max_delay = 0.0f;
  float _start_delay = 0.0f;
  int _fireworks_count = 2;
  int _start_offset_x = 10;
  int _start_offset_y = 10;
  std::vector<FireworkInstance> _rockets;
  bool _stop = true;
};
