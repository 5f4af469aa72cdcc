// compare.json, compare.txt and compare.png: two reports side by side as the files that the
// replay writes, under their names.
#pragma once

#include <array>
#include <string_view>

#include "compare/comparison.h"
#include "output_folder/output_folder.h"

namespace axisprobe::report {

inline constexpr std::array<std::string_view, 3> compare_file_names = {
    "compare.json", "compare.txt", "compare.png"};

// Writes the three files into the folder, each whole; throws session::OutputError.
void write_comparison(const session::OutputFolder& folder, const compare::Comparison& c);

}  // namespace axisprobe::report
