// The code-page-437 code of a typed Unicode character, for keyboards that deliver text.
#pragma once

#include <optional>

namespace axisprobe {

// ASCII printables as they are, other characters by the code page's table; nothing for a
// character the code page lacks (and for the control characters).
std::optional<char> cp437_code(char32_t c);

}  // namespace axisprobe
