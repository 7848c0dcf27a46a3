// How the converter names files in its messages and reports a failure: the small helpers every
// command shares.
#pragma once

#include <filesystem>
#include <string>

#include "cli/failure.h"

namespace tarvisk::cli {

// "-" names standard input (and, as an output, standard output).
bool IsStandardInput(const std::filesystem::path& input);

// 'name' as UTF-8 text, for messages.
std::string Quoted(const std::filesystem::path& name);

// "standard input", or the quoted name.
std::string InputName(const std::filesystem::path& input);

// "standard output", or the quoted name.
std::string OutputName(const std::filesystem::path& output);

// Writes "tarvisk-cli: MESSAGE" on standard error, as one line, and returns the failure's exit code.
int Report(const Failure& failure);

}  // namespace tarvisk::cli
