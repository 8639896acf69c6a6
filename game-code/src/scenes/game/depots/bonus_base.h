// What every bonus kind shares: the settings read from its element of bonuses.xml and the
// answers made from them. A prototype has no data source; Clone binds a copy to a field.
#pragma once

#include <memory>
#include <string>

#include "scenes/game/depots/bonus_interface.h"

namespace zant {
class CXmlNode;
}

// Where a bonus draws its own pictures.
enum BonusRenderLayer { BONUS_LAYER_FIELD = 0, BONUS_LAYER_SCENE = 1 };

class ABonus : public IBonus {
public:
  std::string GetCursor() const override { return _cursor; }
  zant::core::vec2 GetDestOffset() const override { return _dest_offset; }
  zant::core::vec2 GetStartCursorOffset() const override { return _start_cursor_offset; }
  int GetValue() const override { return _value; }
  bool IsActive() const override { return _active; }

  // A data source, a cell of the field (or -1) and the kind's own test.
  bool CanApply(int cell) override;
  // Refused (no sound) when it cannot apply, is already running, or the kind's start fails.
  bool Apply(int cell) override;
  // Every kind ends here: the default cursor back when the bonus had one of its own.
  void Finish() override;
  void GetAffectedCells(int /*cell*/, std::vector<int>& /*cells*/) override {}
  bool IsBusy() const override { return false; }
  void Cancel() override {}
  void OnIdle() override {}

  // The kind's own test of the cell (-1: without a cell).
  virtual bool CanApplyAt(int cell) = 0;
  // The kind's start at the cell; false refuses the apply.
  virtual bool Activate(int /*cell*/) { return true; }
  // A new copy bound to data_source, its run state empty.
  virtual std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const = 0;

protected:
  // A prototype: the kind's element and its value (10 + index).
  ABonus(const zant::CXmlNode& element, int value);
  // A copy of the prototype's settings, bound to data_source and not active.
  ABonus(const ABonus& prototype, IBonusDataSource* data_source);
  ABonus& operator=(const ABonus&) = delete;

  IBonusDataSource* _data_source = nullptr;  // not owned
  std::string _sound;
  std::string _cursor;
  zant::core::vec2 _dest_offset;
  zant::core::vec2 _start_cursor_offset;
  int _value = 0;
  int _render_layer = BONUS_LAYER_SCENE;
  bool _active = false;

  // The attributes every kind carries: sound, cursor, both offsets and render_over.
  void LoadSettings(const zant::CXmlNode& element);
};
