// The names Windows keeps for devices, told from file names on any system.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "system/device_names.h"

namespace axisprobe::system {
namespace {

TEST(DeviceNames, EveryDeviceInAnyCaseWithAnyExtensionInAnyFolder) {
    const std::vector<std::string_view> devices = {
        "nul", "NUL", "nul.scn", "Nul.tar.gz", "con", "con.txt", "aux.scn", "prn", "com1",
        "COM9.scn", "lpt1", "lpt9.log", "conin$", "CONOUT$.txt",
        // Superscript port numbers, which Windows takes as 1 to 3.
        "com\xC2\xB9.scn", "lpt\xC2\xB3",
        // Spaces before the extension, a stream or a trailing colon.
        "nul .scn", "con  ", "nul:", "aux:stream",
        // In a folder, with either separator or a drive.
        "C:\\Users\\Anna\\nul.scn", "recordings/con.scn", "D:nul", "..\\com2.x"};
    for (const std::string_view name : devices) {
        EXPECT_TRUE(is_windows_device_name(name)) << name;
    }
}

TEST(DeviceNames, FileNamesThatOnlyLookLikeOne) {
    const std::vector<std::string_view> files = {
        "",         "stick.scn",      "nul2.scn",  "null.scn",  "anul.scn",
        "com.scn",  "com0.scn",       "com10.scn", "lpt0",      "comx.scn",
        "cons.txt", "conin.txt",      "_nul",      ".nul",      "com\xC2\xB4.scn",
        "nul\\",    "nul\\stick.scn", "con/",      "a nul.scn", " nul.scn"};
    for (const std::string_view name : files) {
        EXPECT_FALSE(is_windows_device_name(name)) << name;
    }
}

}  // namespace
}  // namespace axisprobe::system
