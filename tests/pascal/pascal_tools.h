// What the tests of compiled Pascal programs share: finding Free Pascal,
// compiling with orfpc, and a scratch folder holding the sample objects.
#pragma once

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace orvex::test {

/// The folder on PATH that holds fpc; empty when there is none.
inline std::string freePascalFolder()
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/fpc").c_str(), X_OK) == 0) return folder;
    }
    return {};
}

inline bool freePascalAvailable() { return !freePascalFolder().empty(); }

/// Skips the calling test when compiled programs cannot be made here.
#define ORVEX_REQUIRE_FREE_PASCAL()                                                                                    \
    do {                                                                                                               \
        if (!orvex::test::freePascalAvailable()) GTEST_SKIP() << "Free Pascal (fpc) is not installed";                 \
    } while (false)


inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

/// Compiles folder/name with orfpc, from inside the folder.
inline ChildRun orfpc(const std::filesystem::path& folder, const std::string& name)
{
    return runChild({ORVEX_ORFPC, name}, folder.string());
}

/// The screen setting that writes the final picture to a file of the folder.
inline std::string pngSetting(const TempDir& dir, const std::string& name) { return "png:" + dir.file(name); }

}  // namespace orvex::test
