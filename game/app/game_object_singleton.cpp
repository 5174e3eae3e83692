/*
 * Turns a typeid name into a short class name through the C++ ABI demangler.
 */
#include "game/app/game_object_singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace detail {
std::string ClassName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                           std::free);
  // A name that cannot be demangled is used as it came.
  std::string name = (status == 0 && d) ? d.get() : mangled;
  // Class names are reported without namespace or template arguments.
  if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
  // Template arguments are gone by now, so rfind cannot land on a :: inside them.
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}
}  // namespace detail
