// Text printing straight to the screen: a placeholder whose every form only logs
// "IText::Print() not implemented yet." and answers false. Labels draw text instead.
#pragma once

#include "core/variant.h"

namespace zant {

class IText {
public:
  // The text at (x, y), with up to two printf-style parameters.
  virtual bool Print(float x, float y, const char* text, core::variant first, core::variant second) = 0;
  virtual bool Print(float x, float y, const char* text, core::variant first) = 0;
  virtual bool Print(float x, float y, const char* text) = 0;
  virtual ~IText() = default;
};

}  // namespace zant
