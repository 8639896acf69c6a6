// Where one-shot explosions (switch effects, bonus blasts) go: the game field's explosion
// list. The level depot holds the current field's; callers skip the explosion while it is null.
#pragma once

#include <string>

class IExplosionContainer {
public:
  virtual ~IExplosionContainer() = default;

  // A non-zero scale sets an emitter's zoom; 0 keeps the explosion's own size.
  virtual void AddExplosion(float x, float y, const std::string& alias, float scale) = 0;
  // Nothing for an empty alias or a cell past the last one.
  virtual void AddExplosionAtCell(int cell, const std::string& alias, float scale) = 0;
};
