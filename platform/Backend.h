// The platform's two back ends, apart from their creation calls (Backends.h) so a
// creation record can name one without pulling those in.
#pragma once

namespace zant::platform {

enum class Backend { Real, Headless };

}  // namespace zant::platform
