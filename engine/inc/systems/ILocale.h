// The current language: fonts, text styles and strings by which labels and the frame
// loop's overlay turn aliases into text and looks. Lookups never fail: a missing one is
// logged and answered with the language's default.
#pragma once

#include <string>

#include "core/vec2.h"
#include "objects/FontData.h"
#include "objects/LabelStyle.h"
#include "systems/CLocale.h"

namespace zant {

class ILocale {
public:
  // Null makes a new empty language current.
  virtual void SetLocale(const locale_ptr& locale) = 0;
  virtual const FontData& GetFont(int index) const = 0;
  virtual const LabelStyle& GetStyle(const std::string& alias) const = 0;
  virtual const std::string& GetString(const std::string& alias) const = 0;
  virtual core::vec2 GetStringOffset(const std::string& alias) const = 0;
  virtual const LabelStyle& GetDefaultStyle() const = 0;
  // Kept for its slot; does nothing and nothing calls it.
  virtual void Reserved6(int) = 0;
  virtual ~ILocale() = default;
};

}  // namespace zant
