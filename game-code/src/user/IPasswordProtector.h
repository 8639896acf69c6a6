// Keeps the remembered trophy-service password out of the player's file in the clear: the
// saved record passes the field through Protect when it writes and once after it reads
// (a value from an older file may still be plain). Unprotect gives the password back to
// the one flow that sends it. With nothing plugged in the text passes unchanged.
#pragma once

#include <string>

class IPasswordProtector {
public:
  virtual std::string Protect(const std::string& text) = 0;
  virtual std::string Unprotect(const std::string& text) = 0;

protected:
  ~IPasswordProtector() = default;
};

// The current protector, or null.
IPasswordProtector* GetPasswordProtector();
// Not owned; null unplugs.
void SetPasswordProtector(IPasswordProtector* protector);

// Through the current protector; unchanged without one.
std::string ProtectPassword(const std::string& text);
std::string UnprotectPassword(const std::string& text);
