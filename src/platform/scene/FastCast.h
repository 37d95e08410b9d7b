// dynamic_cast with its answer remembered per most-derived class. libstdc++'s dynamic_cast compares
// class names with strcmp at every step of a miss, and component and system lookups run thousands of
// times a frame; the answer (and the pointer offset) only depends on the object's own class.
// The browser's C++ runtime compares classes by address, so there it is a plain dynamic_cast: a table
// per class would only add to the download.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace eng {

template <class T, class Base>
T* fastCast(Base* p) {
  static_assert(std::is_polymorphic_v<Base>);
#ifdef __EMSCRIPTEN__
  return dynamic_cast<T*>(p);
#else
  if constexpr (std::is_base_of_v<T, Base>) {
    return p;
  } else {
    if (!p) return nullptr;
    // A small table per target class and thread (engines on two threads never share one being
    // written): slot by the class's type_info address; a clash only costs a dynamic_cast.
    struct Slot {
      const std::type_info* type;
      std::ptrdiff_t offset;
    };
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    constexpr std::size_t kSlots = 64;
    thread_local Slot slots[kSlots] = {};
    const std::type_info* type = &typeid(*p);
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    Slot& slot = slots[((bits >> 4) ^ (bits >> 10)) % kSlots];
    if (slot.type != type) {
      T* t = dynamic_cast<T*>(p);
      slot = {type, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p) : kNotA};
    }
    if (slot.offset == kNotA) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<Base>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + slot.offset);
  }
#endif
}

}  // namespace eng
