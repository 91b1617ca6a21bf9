// Scratch folders and findings for the fuzzing harnesses.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace orvex::fuzz {
namespace {

namespace fs = std::filesystem;

// This is a function-local static, empty until the first call makes the folder. That emptiness is
// how enterScratchFolder tells a first call from later ones.
fs::path& scratchRoot()
{
    static fs::path root;
    return root;
}

// Registered with atexit. Removal errors are ignored, since the process is ending anyway.
void removeScratchRoot()
{
    std::error_code ignored;
    if (!scratchRoot().empty()) fs::remove_all(scratchRoot(), ignored);
}

void createScratchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "orvex-fuzz-XXXXXX").string();
    // finding aborts, so scratchRoot is never set to a pattern that mkdtemp did not create.
    if (::mkdtemp(pattern.data()) == nullptr) finding("no scratch folder could be made");
    scratchRoot() = pattern;
    std::atexit(removeScratchRoot);
    // Names are cut to eight characters, so two ".." steps are the most a
    // name can climb.
    const fs::path work = scratchRoot() / "a" / "b" / "c" / "work";
    fs::create_directories(work);
    fs::current_path(work);
    // File descriptor 0 is pointed at /dev/null. If the open fails, standard input is left as it
    // was.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        ::dup2(devNull, 0);
        ::close(devNull);
    }
}

}  // namespace

void enterScratchFolder()
{
    if (scratchRoot().empty()) {
        createScratchFolder();
        return;
    }
    std::error_code ignored;
    const fs::path work = scratchRoot() / "a" / "b" / "c" / "work";
    fs::current_path(work, ignored);
    // Later calls empty only the work folder. The a, b and c levels above it stay in place.
    for (const fs::directory_entry& entry : fs::directory_iterator(work, ignored)) fs::remove_all(entry.path(), ignored);
}

void writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // The stream is checked after close, so a failure while flushing on close is also a finding.
    if (!out) finding("a scratch file could not be written");
}

bool readScratchFile(const std::string& name, std::string& content)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading to the end sets eof and fail, which is normal. Only bad() marks a real read error.
    return !in.bad();
}

std::vector<std::string> scratchFileNames()
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path(), ignored)) {
        if (entry.is_regular_file(ignored)) names.push_back(entry.path().filename().string());
    }
    return names;
}

void finding(std::string_view what)
{
    std::fprintf(stderr, "finding: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

std::vector<std::string> splitAt(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        pieces.emplace_back(text.substr(start, end - start));
        // Skipping past the separator means "x\n\ny" gives "x", "", "y". A separator at the very
        // end leaves start at size, which ends the loop.
        start = end + 1;
    }
    return pieces;
}

}  // namespace orvex::fuzz
