// The Windows form's failures told in Windows' words, and device names refused as
// recordings, under Windows itself (Wine).
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <string>
#include <variant>
#include <vector>

#include "record/recorder.h"
#include "system/system.h"
#include "system/windows_errors.h"

namespace axisprobe::system {
namespace {

TEST(WindowsErrors, EachCodeIsToldInWindowsWords) {
    struct Case {
        unsigned long code;
        int error;
        const char* words;
    };
    // Several codes share one errno value, and the words are looked up from that value alone.
    // Codes mapped to the same errno must therefore expect the same words, as the four for EACCES
    // do.
    const std::vector<Case> cases = {
        {ERROR_ACCESS_DENIED, EACCES, "access is denied"},
        {ERROR_SHARING_VIOLATION, EACCES, "access is denied"},
        {ERROR_NETWORK_ACCESS_DENIED, EACCES, "access is denied"},
        {ERROR_PRIVILEGE_NOT_HELD, EACCES, "access is denied"},
        {ERROR_FILE_NOT_FOUND, ENOENT, "the system cannot find the file or folder"},
        {ERROR_PATH_NOT_FOUND, ENOENT, "the system cannot find the file or folder"},
        {ERROR_DISK_FULL, ENOSPC, "there is not enough space on the disk"},
        {ERROR_HANDLE_DISK_FULL, ENOSPC, "there is not enough space on the disk"},
        {ERROR_WRITE_PROTECT, EROFS, "the media is write protected"},
        {ERROR_FILE_EXISTS, EEXIST, "the file exists"},
        {ERROR_DIR_NOT_EMPTY, ENOTEMPTY, "the folder is not empty"},
        {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG, "the file name or extension is too long"},
        {ERROR_BROKEN_PIPE, EPIPE, "the pipe has been ended"},
        // A failure of no known kind is the device's.
        {ERROR_CRC, EIO, "the request could not be performed because of an I/O device error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errno_of(c.code), c.error) << c.code;
        EXPECT_EQ(error_text(errno_of(c.code)), c.words) << c.code;
    }
}

// A file another program holds without sharing cannot be read: access is denied.
TEST(WindowsErrors, AFileHeldByAnotherProgramIsAccessDenied) {
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    // The path from GetTempPathW ends in a backslash, so the name is appended directly. The
    // process id keeps runs at the same time from meeting on one file.
    const std::wstring name = std::wstring(folder) + L"axisprobe-held-" +
                              std::to_wstring(GetCurrentProcessId()) + L".txt";
    // The share mode 0 refuses every further open while this handle lives, even from the same
    // process, so the test can play the other program itself. The file goes when the handle is
    // closed.
    const HANDLE held = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // With no buffer the call only returns the size needed. The source length -1 counts the
    // terminating null as well.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, utf8.data(), length, nullptr, nullptr);
    // Drops that null, which would otherwise be part of the string and of the path.
    utf8.pop_back();
    const Opened opened = open_to_read(utf8);
    // Closed only after the attempt to open: closing deletes the file, and an earlier close would
    // turn the refusal into a file not found.
    CloseHandle(held);
    EXPECT_LT(opened.fd, 0);
    EXPECT_EQ(error_text(opened.error), "access is denied");
}

TEST(WindowsErrors, ADevicesNameIsNoRecording) {
    for (const char* name : {"nul.scn", "CON", "com1.txt", "lpt9", "aux .scn"}) {
        const auto made = record::Recorder::create(name);
        // Asserted, since std::get below throws if the variant holds anything but the message.
        ASSERT_TRUE(std::holds_alternative<std::string>(made)) << name;
        // The message repeats the name as it was given, with its case, extension and inner space:
        // "aux .scn" is not shortened to "aux".
        EXPECT_EQ(std::get<std::string>(made),
                  std::string(name) +
                      ": is the name of a device of Windows, not of a file; give the "
                      "recording another name");
    }
}

}  // namespace
}  // namespace axisprobe::system
