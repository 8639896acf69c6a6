// One language named by a locale script: built into a CLocale on its first request.
#pragma once

#include "systems/CLocale.h"

namespace zant::resources_impl {

struct LocaleEntry {
  locale_ptr locale;    // null until requested, and again after another script redefines it
  unsigned script = 0;  // the script whose Locale element named it
};

}  // namespace zant::resources_impl
