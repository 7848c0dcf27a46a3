// Cutting a text into lines of N characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvisk {

// The line length from the user's answer: nothing when the answer is empty or its number is below 1.
std::optional<std::int32_t> ParseLineLength(std::string_view answer) noexcept;

// `text` with CR LF after every n-th byte and at the end; "" stays "". n >= 1.
std::string SplitIntoLines(std::string_view text, std::int32_t n);

}  // namespace tarvisk
