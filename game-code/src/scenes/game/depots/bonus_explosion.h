// The one way the bonus kinds start an explosion: through the level depot's container of
// the field that loaded the level, at the explosion's own size. Without a level or a
// container the explosion is skipped and nothing else changes.
#pragma once

#include <string>

void AddBonusExplosionAtCell(int cell, const std::string& alias);
