// UTF-8: the output of screen text to files and terminals, and typed text from keyboards.
#pragma once

#include <string>
#include <string_view>

namespace axisprobe {

void append_utf8(std::string& out, char32_t c);

// Decodes one UTF-8 character from the front of text and removes it; invalid bytes give
// U+FFFD.
char32_t take_utf8(std::string_view& text);

}  // namespace axisprobe
