// The two capitalisation rules. Both lower-case the whole text first.
#pragma once

#include <string>
#include <string_view>

namespace tarvisk {

// The first non-space character of the text, and after every '.' or '!', in upper case.
std::string CapitalizeAfterPeriod(std::string_view text);

// Every space dropped; the first character and the one after each run of spaces in upper case.
std::string CapitalizeAfterSpace(std::string_view text);

}  // namespace tarvisk
