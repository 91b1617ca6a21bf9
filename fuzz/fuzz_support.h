// What the fuzzing harnesses share: a scratch folder of their own for the
// files the code under test reads and writes, and a way to report a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::fuzz {

/// Makes a fresh folder for this process, moves into it and empties it on
/// every later call. The folder sits a few levels below its own temporary
/// root, so that names climbing out with ".." stay inside that root; the
/// root goes when the process ends. Standard input is read from /dev/null
/// so that a script naming it cannot wait for a terminal.
void enterScratchFolder();

/// Writes bytes to name in the current folder; aborts when it cannot.
void writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);
/// Reads the whole of name into content; false when it cannot be read.
bool readScratchFile(const std::string& name, std::string& content);
/// The names of the regular files in the current folder.
std::vector<std::string> scratchFileNames();

/// Reports what broke and aborts, so that libFuzzer keeps the input.
[[noreturn]] void finding(std::string_view what);
inline void require(bool holds, std::string_view what)
{
    if (!holds) finding(what);
}

/// The input split at every separator; a trailing separator adds no empty piece.
std::vector<std::string> splitAt(std::string_view text, char separator);

}  // namespace orvex::fuzz
