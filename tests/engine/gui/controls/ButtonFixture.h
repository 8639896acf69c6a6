// The looks the button tests share: 16 × 16 textures of flat blue, green and red (one
// sprite each, named by its colour), and glyph and button kinds drawn from them.
#pragma once

#include "ControlFixture.h"

namespace zant::test {

class ButtonTest : public ControlTest {
protected:
  ButtonTest();
};

}  // namespace zant::test
