// UTF-8 output of Unicode characters, for screen text written to files and terminals.
#pragma once

#include <string>

namespace axisprobe {

void append_utf8(std::string& out, char32_t c);

}  // namespace axisprobe
