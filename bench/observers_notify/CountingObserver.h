// The benchmark's observer. Its body lives in its own file so that neither side of the
// comparison can inline it: both make true virtual calls, as the engine does.
#pragma once

#include <memory>

#include "systems/IObserver.h"

namespace zant::bench {

std::unique_ptr<IObserver> MakeCountingObserver();

}  // namespace zant::bench
