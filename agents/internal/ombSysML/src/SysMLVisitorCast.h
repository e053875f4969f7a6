// Casts that remember their answer per dynamic type.
//
// A walk asks the same questions of some 700,000 rule contexts per MB of
// text: every accept() whether its visitor is a SysMLVisitor, every typed
// child accessor whether a child is a rule context.  A dynamic_cast walks
// the class hierarchy (with a name comparison per step between libraries)
// every time; these casts remember, per thread, the answer for the dynamic
// types they saw.  The offset from an object to its `To` part is the same
// for every object of one dynamic type, so the answer stays right for any
// object of that type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace ombsysml {

// `object` as a To (what dynamic_cast<To*> gives), remembering the answers
// for up to `Types` dynamic types at once (more are asked again).
template <typename To, size_t Types, typename From>
To* rememberedCast(From* object) {
  if (object == nullptr) return nullptr;
  struct Seen {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool converts = false;
  };
  thread_local Seen seen[Types];
  const std::type_info& type = typeid(*object);
  Seen& s = seen[(reinterpret_cast<std::uintptr_t>(&type) >> 3) % Types];
  if (s.type != &type) {
    To* to = dynamic_cast<To*>(object);
    s.converts = to != nullptr;
    s.offset = to != nullptr ? reinterpret_cast<char*>(to) - reinterpret_cast<char*>(object) : 0;
    s.type = &type;
  }
  return s.converts ? reinterpret_cast<To*>(reinterpret_cast<char*>(object) + s.offset) : nullptr;
}

// The visitor cast of the generated rule contexts' accept(): a walk visits
// every context with one visitor.  The build substitutes it for the
// generated dynamic_cast.
template <typename To, typename From>
To* visitorCast(From* visitor) {
  return rememberedCast<To, 1>(visitor);
}

}  // namespace ombsysml
