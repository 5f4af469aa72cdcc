// Text compared without regard to case, for every letter Unicode folds: names that people
// type against the names that devices give themselves.
#pragma once

#include <string>
#include <string_view>

namespace axisprobe::live {

// Unicode's simple case folding of one character (one character to one: 'Σ', 'σ' and 'ς'
// all fold to 'σ'; 'ß' stays 'ß', since folding it to "ss" would take two).
char32_t folded(char32_t c);

// The text with each well-formed UTF-8 character folded; other bytes stay as they are.
std::string folded(std::string_view utf8);

// Whether text holds part, in any case; an empty part is held by every text.
bool contains_any_case(std::string_view text, std::string_view part);

}  // namespace axisprobe::live
