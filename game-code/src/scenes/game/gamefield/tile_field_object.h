// A tile under a cell, drawn with the looks of the field_tiles.xml depot.
#pragma once

#include "scenes/game/gamefield/field_object.h"

class CTileFieldObject : public AFieldObject {
public:
  using AFieldObject::AFieldObject;

  const FieldObjectStateDesc& GetStateDesc(int type, int state) const override;
};
