#pragma once
// Readable C++ type names for messages ("test::Probe" rather than a mangled name).

#include <string>
#include <typeinfo>

namespace th {

std::string TypeName(const std::type_info& type);
std::string TypeName(const char* mangled);

} // namespace th
