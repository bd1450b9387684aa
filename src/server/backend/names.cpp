/*
 * Tests names byte by byte against ASCII ranges, independent of the locale; the reserved-field
 * check is a separate exact, case-sensitive match, so a name can pass IsValidName and still be
 * reserved.
 */
#include "server/backend/names.h"

namespace server::backend {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 64 || !IsLetter(name[0])) return false;
  for (char c : name.substr(1)) {
    if (!IsLetter(c) && !IsDigit(c)) return false;
  }
  return true;
}

bool IsReservedField(std::string_view name) {
  return name == "objectId" || name == "createdAt" || name == "updatedAt" || name == "ACL" ||
         name == "sessionToken" || name == "authData";
}

}  // namespace server::backend
