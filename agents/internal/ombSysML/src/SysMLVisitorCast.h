// The visitor cast of the generated rule contexts' accept().
//
// Every accept() asks whether its visitor is a SysMLVisitor before calling
// the rule's visit.  A walk visits some 700,000 rule contexts per MB of
// text with one visitor, and a dynamic_cast walks the class hierarchy (with
// a name comparison per step between libraries) every time: this cast
// remembers, per thread, the answer for the last dynamic type it saw.  The
// offset from a visitor to its SysMLVisitor part is the same for every
// object of one dynamic type, so the answer stays right for any visitor of
// that type.  The build substitutes it for the generated dynamic_cast.
#pragma once

#include <cstddef>
#include <typeinfo>

namespace ombsysml {

template <typename To, typename From>
To* visitorCast(From* visitor) {
  if (visitor == nullptr) return nullptr;
  struct Seen {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool converts = false;
  };
  thread_local Seen seen;
  const std::type_info& type = typeid(*visitor);
  if (seen.type != &type) {
    To* to = dynamic_cast<To*>(visitor);
    seen.converts = to != nullptr;
    seen.offset = to != nullptr ? reinterpret_cast<char*>(to) - reinterpret_cast<char*>(visitor) : 0;
    seen.type = &type;
  }
  return seen.converts ? reinterpret_cast<To*>(reinterpret_cast<char*>(visitor) + seen.offset)
                       : nullptr;
}

}  // namespace ombsysml
