/*
 * Gives a type's readable name through the C++ ABI demangler, freeing its buffer with std::free,
 * or the raw name when demangling fails.
 */
#include "app/Supports/NSObjectUVABase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace NSObjectUVABase {

std::string demangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace NSObjectUVABase
