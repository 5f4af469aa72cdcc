// Outside text as a message shows it: file names, option values and scenario words reach a
// terminal with their control bytes and malformed UTF-8 written as \xHH, never raw.
#pragma once

#include <string>
#include <string_view>

namespace axisprobe {

// Printable ASCII and well-formed UTF-8 (C1 controls excepted) as they are, every other
// byte as \xHH (a backslash itself stays, since the form is read by people, not parsed).
std::string escaped(std::string_view text);

// The escaped text in printable ASCII alone, for a place that refuses other characters (a
// window system's title): each other character as \u followed by four or more hex digits
// ("\u0531"), and bytes that are no UTF-8 as \xHH.
std::string ascii_escaped(std::string_view text);

// The escaped text in single quotes, as messages name a word: 'a\x1bb'.
std::string in_quotes(std::string_view text);

}  // namespace axisprobe
