// Readers of the small records that recur in the game's settings files. Every attribute
// goes through the typed integer read; a missing one reads 0.
#pragma once

#include <vector>

namespace zant {
class CXmlNode;
}

struct ResourceAmount {
  int type = 0;  // the player's resource index
  int amount = 0;
};

struct CellPower {
  int dx = 0;  // column and row offset from the shape's origin cell
  int dy = 0;
  int power = 0;
};

void ReadResourceAmount(const zant::CXmlNode& node, ResourceAmount& out);
// False, with out empty, only for an invalid node; one entry per Resource child.
bool LoadResourceList(const zant::CXmlNode& node, std::vector<ResourceAmount>& out);
// One entry per Cell child in document order; answers whether there is any.
bool LoadCellPowerList(const zant::CXmlNode& node, std::vector<CellPower>& out);

// The game settings file every settings depot is read from.
extern const char* const kGameSettingsFile;

// A float attribute that must be finite: nan or an overflow reads 0, with one warning
// naming the file it came from, the element (where) and the attribute.
float ReadFiniteFloat(const zant::CXmlNode& node, const char* name, float def, const char* where,
                      const char* file = kGameSettingsFile);

// Seconds as whole milliseconds, the fraction cut off: the one conversion every reader of
// a time in seconds uses. A non-finite value gives 0 and a product beyond the int range
// that range's bound, each with one warning naming where (the file and element, or the
// control).
int SecondsToMs(float seconds, const char* where);
