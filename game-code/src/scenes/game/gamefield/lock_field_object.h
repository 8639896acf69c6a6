// A lock over a chip, drawn with the looks of the field_locks.xml depot.
#pragma once

#include "scenes/game/gamefield/field_object.h"

class CLockFieldObject : public AFieldObject {
public:
  using AFieldObject::AFieldObject;

  const FieldObjectStateDesc& GetStateDesc(int type, int state) const override;
};
