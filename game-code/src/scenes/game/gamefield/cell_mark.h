// A sprite drawn centred on one cell of the field (and on a few extra cells): the mouse-
// over, bonus-over and selection marks.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zant {
class CSprite;
}

class CCellMark {
public:
  CCellMark() = default;
  // An empty or unknown alias makes no sprite. A hot spot at the corner is moved to the
  // cell's centre.
  void Make(const std::string& alias, const std::string& second_alias);

  // A cell past the field (or -1) clears the mark; the current cell changes nothing.
  void SetCell(int cell);
  void Clear();
  void Update(float dt);
  void Render(bool second) const;

  int GetCell() const { return _cell; }
  bool IsSet() const { return _cell != -1; }
  const std::vector<int>& GetExtraCells() const { return _extra_cells; }
  void SetExtraCells(const std::vector<int>& cells) { _extra_cells = cells; }
  void SetVisible(bool visible) { _visible = visible; }
  const std::shared_ptr<zant::CSprite>& GetSprite() const { return _sprite; }

private:
  bool _visible = true;
  std::shared_ptr<zant::CSprite> _sprite;
  std::shared_ptr<zant::CSprite> _second_sprite;
  int _cell = -1;
  std::vector<int> _extra_cells;
};
