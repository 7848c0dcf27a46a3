// What the converter says about itself: --version and --list.
#pragma once

#include <string>

#include "cli/options.h"

namespace tarvisk::cli {

// "tarvisk-cli 1.3.2" and a line end.
std::string VersionText();

// --list: presets, shipped tables, readings and character sets, one a line; returns the exit code.
int RunList(const Settings& settings);

}  // namespace tarvisk::cli
