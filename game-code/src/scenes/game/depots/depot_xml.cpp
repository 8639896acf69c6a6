/*
 * Reads small records, lists and numbers out of settings nodes. The list readers clear their
 * output first, so a reused vector keeps no old entries. The number readers put a usable value in
 * place of a bad one and log it, so their callers get no other sign of the failure.
 */
#include "scenes/game/depots/depot_xml.h"

#include <cmath>
#include <limits>

#include "kernel/SafeLog.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

void ReadResourceAmount(const zant::CXmlNode& node, ResourceAmount& out) {
  out.type = node.GetAttributeInt("type", 0);
  out.amount = node.GetAttributeInt("amount", 0);
}

bool LoadResourceList(const zant::CXmlNode& node, std::vector<ResourceAmount>& out) {
  out.clear();
  if (!node.IsValid()) return false;
  const zant::CXmlNodeList list = node.GetNodes("Resource");
  out.resize(list.GetCount());
  for (unsigned i = 0; i < list.GetCount(); ++i) ReadResourceAmount(list.GetNode(i), out[i]);
  return true;
}

bool LoadCellPowerList(const zant::CXmlNode& node, std::vector<CellPower>& out) {
  out.clear();
  const zant::CXmlNodeList list = node.GetNodes("Cell");
  for (unsigned i = 0; i < list.GetCount(); ++i) {
    const zant::CXmlNode cell = list.GetNode(i);
    out.push_back({cell.GetAttributeInt("dx", 0), cell.GetAttributeInt("dy", 0), cell.GetAttributeInt("power", 0)});
  }
  return !out.empty();
}

const char* const kGameSettingsFile = "Settings/Scenes/Game/game_settings.xml";

// The check covers the default too, and a bad value becomes 0, not def.
float ReadFiniteFloat(const zant::CXmlNode& node, const char* name, float def, const char* where, const char* file) {
  const float value = node.GetAttributeFloat(name, def);
  if (std::isfinite(value)) return value;
  zant::log::Warning("%s: %s '%s' is not a finite number; it counts as 0.", file, where, name);
  return 0.0f;
}

int SecondsToMs(float seconds, const char* where) {
  if (!std::isfinite(seconds)) {
    zant::log::Warning("%s: a time of %g seconds is not a finite number; it counts as 0.", where,
                       static_cast<double>(seconds));
    return 0;
  }
  // The fraction is cut toward zero: 0.0019 seconds gives 1 and -0.0019 gives -1. A double holds
  // every int exactly, so the range test below is exact.
  const double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
  constexpr int kHighest = std::numeric_limits<int>::max();
  constexpr int kLowest = std::numeric_limits<int>::min();
  // Must precede the cast, which is undefined for a value outside int: 3000000 seconds would be
  // 3000000000 ms and gives 2147483647.
  if (ms > kHighest || ms < kLowest) {
    const int bound = ms > 0 ? kHighest : kLowest;
    zant::log::Warning("%s: a time of %g seconds is beyond the range of milliseconds; it counts as %d ms.", where,
                       static_cast<double>(seconds), bound);
    return bound;
  }
  return static_cast<int>(ms);
}
