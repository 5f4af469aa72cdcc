// What a person is told about the devices: a line of the list, the window's title, and,
// when none fits the choice, what each one lacks.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "live/device_choice.h"

namespace axisprobe::live {

// A device's name in double quotes, as the list shows it and a script may read it back: a
// quote or a backslash in it as \" and \\, control bytes and malformed UTF-8 as \xHH.
std::string quoted_name(std::string_view name);

// One line of the device list: place, name, axes, buttons, hats and whether the host
// knows it as a game controller.
std::string list_line(int index, const DeviceInfo& device);

// The window's title: the program's name first, so that it is always the AXISPROBE
// window, then the stick in use with its own numbers of X and Y, A and B
// ("AXISPROBE: Pad, axes 0,1, buttons 0,1"), or that there is none.
std::string window_title(std::string_view stick_name, const Wiring& wiring);
inline constexpr std::string_view no_stick_title =
    "AXISPROBE: no joystick: plug one in, it is taken at once";
// The same words for the terminal, after the program's name.
inline constexpr std::string_view no_stick_words = no_stick_title.substr(11);

// At the start, when no joystick is taken: for a choice the options made, that none fits
// (unfit_report); without options, the no-stick words and what each device present lacks.
// Every line ends with a newline.
std::string no_stick_report(const DeviceChoice& choice, bool asked,
                            std::span<const DeviceInfo> devices);

// When the stick in use was unplugged and another of the same name and wiring taken in
// its place, which the title cannot show.
std::string swap_words(std::string_view stick_name);

// What the device at this place lacks for the choice ("has 6 axes, no axis 9"; several
// lacks joined by "; "), or nothing when it fits.
std::optional<std::string> lack(const DeviceChoice& choice, int index, const DeviceInfo& device);

// For a choice that no device present fits: that none does, then a line for each device
// with what it lacks ("  1: \"Pad\": dpup is a hat on this pad"). Every line ends with a
// newline.
std::string unfit_report(const DeviceChoice& choice, std::span<const DeviceInfo> devices);

}  // namespace axisprobe::live
