#pragma once
// String building for test expectations. g++ 12 warns falsely (-Wrestrict) on a short literal
// joined to a std::string in optimised builds; appending avoids it.
#include <string>

namespace support {

inline std::string join(std::string head, const std::string& tail) { return head += tail; }

}  // namespace support
