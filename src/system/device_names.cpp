// The rule for Windows' device names, kept apart from the system calls so that both forms
// build it and its tests run on any system.
#include "system/device_names.h"

#include <array>

namespace axisprobe::system {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_letters(std::string_view name, std::string_view lower_case) {
    if (name.size() != lower_case.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (lower(name[i]) != lower_case[i]) {
            return false;
        }
    }
    return true;
}

// A port's number: 1 to 9, or the superscripts ¹ ² ³ (UTF-8), which Windows takes as 1 to 3.
bool port_number(std::string_view digit) {
    if (digit.size() == 1) {
        return digit[0] >= '1' && digit[0] <= '9';
    }
    return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

bool is_windows_device_name(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    // A drive's letter and colon ("D:nul"): the name after them is in that drive's folder.
    if (cut == std::string_view::npos && name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) {
        name.remove_prefix(2);
    }
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    static constexpr std::array<std::string_view, 6> plain = {"con", "prn",    "aux",
                                                              "nul", "conin$", "conout$"};
    for (const std::string_view device : plain) {
        if (same_letters(name, device)) {
            return true;
        }
    }
    if (name.size() < 4) {
        return false;
    }
    const std::string_view stem = name.substr(0, 3);
    return (same_letters(stem, "com") || same_letters(stem, "lpt")) && port_number(name.substr(3));
}

}  // namespace axisprobe::system
