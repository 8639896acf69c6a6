// A second particle library that the engine does not have: every request answers nothing.
#pragma once

#include <string>

namespace zant {

// An emitter of that library; none is ever made.
class IPyroEmitter;

class IPyro {
public:
  virtual IPyroEmitter* CreateEmitter(const std::string& name) { return CreateEmitter(name.c_str()); }
  // Null: there are no emitters.
  virtual IPyroEmitter* CreateEmitter(const char* name) = 0;
  virtual bool HasEmitter(const std::string& name) { return HasEmitter(name.c_str()); }
  virtual bool HasEmitter(const char* name) = 0;
  virtual bool GetSignature() = 0;
  virtual ~IPyro() = default;
};

}  // namespace zant
