/*
 * Runs a fireworks show as a list of rockets, each with a delay, a flight emitter and, if its item
 * names one, an explosion emitter. Start fills the list through Launch; each update advances the
 * rockets, drops the finished ones, tops the list up and closes the widget once it is empty. A
 * non-empty list therefore means that a show is running, and Start, StopLaunching and Restart rely
 * on that.
 */
#include "effects/CFireworksWidget.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/random.h"
#include "effects/CFireworkEffect.h"
#include "kernel/IGraphics.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/depot_xml.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

// Negative, NaN and infinite times all become 0. An infinite forward time would keep the warm-up
// loop in Launch from ending.
float ReadFireworkSeconds(const zant::CXmlNode& node, const char* name) {
  const float value = node.GetAttributeFloat(name, 0.0f);
  return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// An integer attribute read as a float first, so a NaN or a huge value is caught before
// any conversion.
int ReadFiniteInt(const zant::CXmlNode& node, const char* name, float value, int def, const std::string& id) {
  if (!std::isfinite(value)) {
    zant::log::Warning("Fireworks %s: %s '%s' is not a finite number; %d is used.", id.c_str(), name,
                       node.GetAttribute(name).c_str(), def);
    return def;
  }
  // Converting a float that does not fit the integer type is undefined, so the value is first
  // limited to a range that int64 holds and int does not. 5e9 becomes 3e9 here and then INT_MAX.
  return ClampToInt(static_cast<int64_t>(std::clamp(static_cast<double>(value), -3e9, 3e9)));
}

}  // namespace

// The defaults stand in only when the node brings no items of its own. The filter runs last so
// that it applies to them as well.
CFireworksWidget::CFireworksWidget(const zant::CXmlNode& node, const std::vector<FireworkData>& defaults, int order)
    : zant::AWidget(0, 0, Closed) {
  LoadSettings(node);
  SetOrder(order);
  if (_items.empty()) _items = defaults;
  ApplyFilter();
}

CFireworksWidget::CFireworksWidget(const zant::CXmlNode& node, int order) : zant::AWidget(0, 0, Closed) {
  LoadSettings(node);
  SetOrder(order);
  ApplyFilter();
}

CFireworksWidget::~CFireworksWidget() = default;

std::vector<FireworkData> CFireworksWidget::LoadFireworkItems(const zant::CXmlNodeList& nodes) {
  std::vector<FireworkData> items;
  items.reserve(nodes.GetCount());
  for (unsigned i = 0; i < nodes.GetCount(); ++i) {
    const zant::CXmlNode node = nodes.GetNode(i);
    FireworkData item;
    item.alias = node.GetAttribute("alias");
    item.emitter = node.GetAttribute("emitter");
    item.expl_alias = node.GetAttribute("expl_alias");
    item.flight_sound = node.GetAttribute("flight_sound");
    item.explosion_sound = node.GetAttribute("explosion_sound");
    item.flight_time = ReadFireworkSeconds(node, "flight_time");
    item.expl_forward_time = ReadFireworkSeconds(node, "expl_forward_time");
    items.push_back(std::move(item));
  }
  return items;
}

void CFireworksWidget::LoadSettings(const zant::CXmlNode& node) {
  // Used only in the warnings below; a node without an id is reported under the widget's own.
  const std::string id = node.GetAttribute("id").empty() ? GetId() : node.GetAttribute("id");
  _items.clear();
  // Four numbers, each finite-checked before it becomes an int.
  zant::core::int_rect dest;
  const std::string rect = node.GetAttribute("dest_rect");
  if (!rect.empty()) {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const int read = std::sscanf(rect.c_str(), "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]);
    if (read != 4 || !std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) || !std::isfinite(v[3])) {
      zant::log::Warning("Fireworks %s: dest_rect '%s' is not four finite numbers; 0 0 0 0 is used.", id.c_str(),
                         rect.c_str());
    } else {
      dest = zant::core::int_rect(ClampToInt(static_cast<int64_t>(std::clamp(v[0], -3e9f, 3e9f))),
                                  ClampToInt(static_cast<int64_t>(std::clamp(v[1], -3e9f, 3e9f))),
                                  ClampToInt(static_cast<int64_t>(std::clamp(v[2], -3e9f, 3e9f))),
                                  ClampToInt(static_cast<int64_t>(std::clamp(v[3], -3e9f, 3e9f))));
    }
  }
  _dest_rect = dest;
  const zant::core::vec2 offset = node.GetAttributeVec2("start_offset", zant::core::vec2(10.0f, 10.0f));
  // Each half of the attribute is checked by itself, so one bad number falls back to 10 and the
  // other is kept.
  _start_offset_x = ReadFiniteInt(node, "start_offset", offset.x, 10, id);
  _start_offset_y = ReadFiniteInt(node, "start_offset", offset.y, 10, id);
  const float count = node.GetAttributeFloat("fireworks_count", 2.0f);
  _fireworks_count = ReadFiniteInt(node, "fireworks_count", count, 2, id);
  if (_fireworks_count < 0) {
    zant::log::Warning("Fireworks %s: fireworks_count %d is below 0; no rocket is launched.", id.c_str(),
                       _fireworks_count);
    _fireworks_count = 0;
  }
  _max_delay = node.GetAttributeFloat("max_delay", 0.0f);
  _start_delay = node.GetAttributeFloat("start_delay", 0.0f);
  _filter = node.GetAttribute("firework");
  _items = LoadFireworkItems(node.GetNodes("Firework"));
}

// A name that matches no alias empties the list, after which Start only logs a warning.
void CFireworksWidget::ApplyFilter() {
  if (_filter.empty()) return;
  _items.erase(
      std::remove_if(_items.begin(), _items.end(), [this](const FireworkData& item) { return item.alias != _filter; }),
      _items.end());
}

// The ends may come in either order, as Launch sorts them before drawing a target.
void CFireworksWidget::SetDestRect(int left, int top, int right, int bottom) {
  _dest_rect = zant::core::int_rect(left, top, right, bottom);
}

// Doubling affects only the first salvo, because DoUpdate tops up to the plain count. While
// rockets remain, the call launches nothing and leaves an earlier StopLaunching in force.
void CFireworksWidget::Start(bool doubled) {
  if (_items.empty()) {
    zant::log::Warning("Fireworks %s: no firework item to launch.", GetId().c_str());
    return;
  }
  if (!IsOpened()) Open();
  if (_rockets.empty()) {
    Launch(doubled ? 2 * _fireworks_count : _fireworks_count);
    _stop = false;
  }
}

// Rockets already in the list, waiting ones included, still play out; the widget closes after the
// last.
void CFireworksWidget::StopLaunching() {
  if (!_rockets.empty()) _stop = true;
}

// Rockets whose delay has run out carry on. Unless StopLaunching came first, the next update may
// launch replacements.
void CFireworksWidget::RemovePending() {
  _rockets.erase(std::remove_if(_rockets.begin(), _rockets.end(),
                                [](const FireworkInstance& rocket) { return !rocket.delay.IsExpired(); }),
                 _rockets.end());
}

void CFireworksWidget::Cancel() {
  _rockets.clear();
  _stop = false;
  Close();
}

// Cancel has to come first: Start launches only into an empty list.
void CFireworksWidget::Restart() {
  Cancel();
  Start(false);
}

void CFireworksWidget::Launch(int count) {
  // An empty list would draw an index from an empty range.
  if (_items.empty()) return;
  const int width = zant::kernel::graphics.IsAlive() ? zant::kernel::graphics->GetWidth() : 0;
  const int height = zant::kernel::graphics.IsAlive() ? zant::kernel::graphics->GetHeight() : 0;
  // Ordered ends, and the start range in 64 bits: -INT_MIN does not fit an int.
  const int start_a = ClampToInt(-static_cast<int64_t>(_start_offset_x));
  // With a width of 1000 and an offset of 10, starts are drawn from -10 to 1010, at 10 pixels
  // below the bottom edge. An offset of -600 gives 600 and 400, which is why the ends are sorted.
  const int start_b = ClampToInt(static_cast<int64_t>(width) + _start_offset_x);
  const int start_lo = std::min(start_a, start_b);
  const int start_hi = std::max(start_a, start_b);
  const int start_y = ClampToInt(static_cast<int64_t>(height) + _start_offset_y);
  const int x_lo = std::min(_dest_rect.left, _dest_rect.right);
  const int x_hi = std::max(_dest_rect.left, _dest_rect.right);
  const int y_lo = std::min(_dest_rect.top, _dest_rect.bottom);
  const int y_hi = std::max(_dest_rect.top, _dest_rect.bottom);
  const std::string where = "fireworks " + GetId() + " delay";
  for (int i = 0; i < count; ++i) {
    const FireworkData& item = _items[static_cast<size_t>(zant::core::Random(0, static_cast<int>(_items.size()) - 1))];
    const float delay = zant::core::RandomFloat(0.0f, _max_delay) + _start_delay;
    zant::core::vec2 start(static_cast<float>(zant::core::Random(start_lo, start_hi)), static_cast<float>(start_y));
    const zant::core::vec2 target(static_cast<float>(zant::core::Random(x_lo, x_hi)),
                                  static_cast<float>(zant::core::Random(y_lo, y_hi)));
    if (item.emitter.empty()) return;
    // Creates the emitter where the effect will hold it, since a flight without duration begins at
    // its target.
    if (item.flight_time == 0.0f) start = target;
    if (!zant::engine::particles.IsAlive()) return;
    FireworkInstance rocket;
    rocket.flight = zant::engine::particles->CreateEmitter(item.emitter, start.x, start.y, true);
    if (!rocket.flight) continue;
    if (!item.expl_alias.empty())
      rocket.explosion = zant::engine::particles->CreateEmitter(item.expl_alias, target.x, target.y, true);
    // The effect removes itself at the end only when no explosion is to follow.
    rocket.flight->AddEffect(std::make_shared<CFireworkEffect>(item, start, target, !rocket.explosion));
    const int ms = SecondsToMs(delay, where.c_str());
    rocket.delay.Run();
    // A negative delay counts as none; cast directly, -1 would become a wait of 4294967295 ms.
    rocket.delay.SetDuration(ms > 0 ? static_cast<uint32_t>(ms) : 0u);
    if (rocket.explosion)
      for (float forward = item.expl_forward_time; forward > 0.0f; forward -= 0.1f) rocket.explosion->Update(0.1f);
    _rockets.push_back(std::move(rocket));
  }
}

// Tells whether the rocket stays in the list. While its delay runs neither emitter is updated, so
// the flight begins from its first step once the delay is over.
bool CFireworksWidget::UpdateRocket(FireworkInstance& rocket, float dt) {
  if (rocket.delay.IsExpired()) {
    if (rocket.flight) {
      rocket.flight->Update(dt);
      // No playing effect means that the flight has ended. The explosion takes over in the same
      // update, leaving no frame without either emitter.
      if (rocket.explosion && rocket.flight->GetPlayingEffectCount() == 0) {
        rocket.flight.reset();
        rocket.explosion->Update(dt);
      }
    } else if (rocket.explosion) {
      rocket.explosion->Update(dt);
    }
  }
  if (rocket.flight) return rocket.flight->IsEmitting();
  return rocket.explosion && rocket.explosion->IsEmitting();
}

bool CFireworksWidget::DoUpdate(float dt) {
  _rockets.erase(std::remove_if(_rockets.begin(), _rockets.end(),
                                [dt](FireworkInstance& rocket) { return !UpdateRocket(rocket, dt); }),
                 _rockets.end());
  const int left = static_cast<int>(_rockets.size());
  // The division is whole: with a count of 10 the refill waits until 2 or fewer remain, then
  // launches 8 or more to reach 10 again. With a count of 2 the limit is 0, so the show is a
  // single salvo.
  if (!_stop && left < _fireworks_count / 3) Launch(_fireworks_count - left);
  // Checked after the refill, so a gap between salvos does not close the widget.
  if (_rockets.empty()) Close();
  return true;
}

void CFireworksWidget::DoRender() {
  for (const FireworkInstance& rocket : _rockets) {
    // A waiting rocket already has its emitter at the start point and must not be drawn yet.
    if (!rocket.delay.IsExpired()) continue;
    if (rocket.flight)
      rocket.flight->Render();
    else if (rocket.explosion)
      rocket.explosion->Render();
  }
}
