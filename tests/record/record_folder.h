// The recorder's tests' folder: each test's own, removed after it, and the recording read
// back as text and as a scenario.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "record/recorder.h"
#include "scenario/reader.h"
#include "system/system.h"

namespace axisprobe::record::testing {

namespace fs = std::filesystem;
using scenario::Scenario;

constexpr std::int64_t second_us = 1'000'000;

inline std::string read_text(const fs::path& path) {
    // Binary, so that Windows leaves line ends as they are; a file that cannot be opened reads as
    // empty text.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline Scenario parsed(const std::string& text) {
    auto result = scenario::parse_scenario(text, "recorded.scn");
    // A refused text fails the test without stopping it: the caller goes on with an empty
    // Scenario.
    if (const auto* error = std::get_if<scenario::ScenarioError>(&result)) {
        ADD_FAILURE() << error->message << "\n" << text;
        return {};
    }
    return std::get<Scenario>(std::move(result));
}

inline fs::path fresh_folder() {
    // The process id keeps test programs running side by side apart; the test's name exists only
    // while a test runs.
    const fs::path dir = fs::temp_directory_path() /
                         ("axisprobe-record-" + std::to_string(system::process_id()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct RecordFolder : ::testing::Test {
    // The test body's own recorders are destroyed before the fixture, so their files are closed by
    // now.
    ~RecordFolder() override { fs::remove_all(dir); }

    Recorder make(const fs::path& path) {
        auto made = Recorder::create(path.string());
        // The reason is reported first, as the get below then throws, with no Recorder to return.
        if (auto* refused = std::get_if<std::string>(&made)) {
            ADD_FAILURE() << *refused;
        }
        return std::get<Recorder>(std::move(made));
    }

    // Must stay declared before file, which is built from it.
    fs::path dir = fresh_folder();
    fs::path file = dir / "session.scn";
};

}  // namespace axisprobe::record::testing
