// A chip (ball), drawn with the looks of the field_balls.xml depot.
#pragma once

#include "scenes/game/gamefield/field_object.h"

class CChipFieldObject : public AFieldObject {
public:
  using AFieldObject::AFieldObject;

  const FieldObjectStateDesc& GetStateDesc(int type, int state) const override;
};
