#pragma once
// The class name of an object, as the run-time type names it.

#include <string>
#include <typeinfo>

namespace NSObjectUVABase {

// The readable (demangled) name of a type.
std::string demangledName(const std::type_info& type);

template <class T>
std::string className() {
    return demangledName(typeid(T));
}

// The dynamic class of the object when it is polymorphic.
template <class T>
std::string className(const T& object) {
    return demangledName(typeid(object));
}

}  // namespace NSObjectUVABase
