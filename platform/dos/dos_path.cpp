// DOS name lookup: names are matched without regard to case, component by
// component, because the tool chain writes and reads the same names in
// different cases (an object compiled as SQUARE.3d2 is loaded as "square").
#include "dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace orvex::dos {
namespace {

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char p, unsigned char q) {
               return std::tolower(p) == std::tolower(q);
           });
}

std::vector<std::string> splitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string join(const std::string& directory, const std::string& name)
{
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

/// The entry of directory that is named like name: the exact name if it
/// exists, else the one entry equal without regard to case. Empty when there
/// is none or the choice would be a guess between several.
std::string findEntry(const std::string& directory, const std::string& name)
{
    const std::string exact = join(directory, name);
    if (exists(exact)) return exact;
    if (name == "." || name == "..") return {};
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.empty() ? "." : directory.c_str()), ::closedir);
    if (!dir) return {};
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (equalIgnoringCase(entry->d_name, name)) {
            found = entry->d_name;
            ++matches;
        }
    }
    return matches == 1 ? join(directory, found) : std::string{};
}

/// Resolves every component but the last; the parent directory and the last name.
struct ParentAndName {
    std::string parent;
    std::string name;
    IoResult result = kIoOk;
};

ParentAndName resolveParent(const std::string& native)
{
    const std::vector<std::string> parts = splitComponents(native);
    ParentAndName out;
    if (parts.empty()) {
        out.result = kIoPathNotFound;
        return out;
    }
    std::string current = native.front() == '/' ? "/" : "";
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string next = findEntry(current, parts[i]);
        if (next.empty() || !isDirectory(next)) {
            out.result = kIoPathNotFound;
            return out;
        }
        current = std::move(next);
    }
    out.parent = current;
    out.name = parts.back();
    return out;
}

}  // namespace

std::string toNativeSeparators(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

ResolvedPath resolveExisting(const std::string& name)
{
    const std::string native = toNativeSeparators(name);
    if (native.empty()) return {{}, kIoFileNotFound};
    if (exists(native)) return {native, kIoOk};
    const ParentAndName parent = resolveParent(native);
    if (parent.result != kIoOk) return {{}, parent.result};
    std::string found = findEntry(parent.parent, parent.name);
    if (found.empty()) return {{}, kIoFileNotFound};
    return {std::move(found), kIoOk};
}

ResolvedPath resolveForCreate(const std::string& name)
{
    const std::string native = toNativeSeparators(name);
    if (native.empty() || native.back() == '/') return {{}, kIoPathNotFound};
    const ParentAndName parent = resolveParent(native);
    if (parent.result != kIoOk) return {{}, parent.result};
    std::string found = findEntry(parent.parent, parent.name);
    if (found.empty()) found = join(parent.parent, parent.name);
    return {std::move(found), kIoOk};
}

}  // namespace orvex::dos
