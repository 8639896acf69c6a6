// What the particles system is made with: one option from the start-up record, kept
// and not read by any operation.
#pragma once

namespace zant {

struct ParticlesDesc {
  int option = 0;
};

}  // namespace zant
