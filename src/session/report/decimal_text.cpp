// Decimals through the program's picture format, with a picture wide enough for any figure.
#include "report/decimal_text.h"

#include <algorithm>

#include "machine/number_format.h"

namespace axisprobe::report {

std::string decimal(double value, int places) {
    places = std::clamp(places, 0, 6);
    // Wide enough for any double the report divides out (passes over a microsecond).
    std::string picture(30, '#');
    if (places > 0) {
        picture += '.';
        picture.append(static_cast<std::size_t>(places), '#');
    }
    std::string text = format_using(picture, value);
    text.erase(0, text.find_first_not_of(' '));
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace axisprobe::report
