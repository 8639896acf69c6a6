// A freeze (ice) or cover of a disabled cell, drawn with the looks of the field_freezes.xml depot.
#pragma once

#include "scenes/game/gamefield/field_object.h"

class CFreezeFieldObject : public AFieldObject {
public:
  using AFieldObject::AFieldObject;

  const FieldObjectStateDesc& GetStateDesc(int type, int state) const override;
};
