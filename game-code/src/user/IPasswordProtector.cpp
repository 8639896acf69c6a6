/*
 * Routes passwords through one global protector, looked up on each call, so plugging one in or out
 * takes effect from the next call on.
 */
#include "user/IPasswordProtector.h"

namespace {

IPasswordProtector* g_password_protector = nullptr;

}  // namespace

IPasswordProtector* GetPasswordProtector() { return g_password_protector; }

void SetPasswordProtector(IPasswordProtector* protector) { g_password_protector = protector; }

std::string ProtectPassword(const std::string& text) {
  return g_password_protector ? g_password_protector->Protect(text) : text;
}

std::string UnprotectPassword(const std::string& text) {
  return g_password_protector ? g_password_protector->Unprotect(text) : text;
}
