// The Magic particle system (engine::magic): reads the particles resource script, loads
// every emitter of its data files once, packs their frames into atlases and hands out
// independent instances by emitter name. Main thread only.
#pragma once

#include <string>

namespace zant {

class IMagicEmitter;

class IMagic {
public:
  // OpenScript then LoadFiles of every file.
  virtual void Load(const char* script) = 0;
  // Reads the script and answers how many data files it lists (0 when it cannot be had).
  virtual unsigned OpenScript(const char* script) = 0;
  // Opens the data files up to min(upto, count); after the last one, builds the atlases
  // and the name table.
  virtual void LoadFiles(unsigned upto) = 0;
  IMagicEmitter* CreateEmitter(const std::string& name) { return CreateEmitter(name.c_str()); }
  // A new instance the caller owns, or null (logged) for an unknown name.
  virtual IMagicEmitter* CreateEmitter(const char* name) = 0;
  bool HasEmitter(const std::string& name) { return HasEmitter(name.c_str()); }
  virtual bool HasEmitter(const char* name) = 0;
  virtual char GetSignature() = 0;
  virtual ~IMagic() = default;
};

}  // namespace zant
