// DOS name lookup: names are matched without regard to case, component by
// component, because the tool chain writes and reads the same names in
// different cases (an object compiled as SQUARE.3d2 is loaded as "square").
#include "dos_path.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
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

bool holdsNul(const std::string& name) { return name.find('\0') != std::string::npos; }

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

// The folder and name a file called `name` would be created as, or why it
// cannot be.
ParentAndName parentForCreate(const std::string& name)
{
    const std::string native = toNativeSeparators(name);
    if (native.empty() || native.back() == '/' || holdsNul(native)) return {{}, {}, kIoPathNotFound};
    return resolveParent(native);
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
    // The system would read a name with a NUL in it as the part before it,
    // which is some other file.
    if (native.empty() || holdsNul(native)) return {{}, kIoFileNotFound};
    if (exists(native)) return {native, kIoOk};
    const ParentAndName parent = resolveParent(native);
    if (parent.result != kIoOk) return {{}, parent.result};
    std::string found = findEntry(parent.parent, parent.name);
    if (found.empty()) return {{}, kIoFileNotFound};
    return {std::move(found), kIoOk};
}

ResolvedPath resolveForCreate(const std::string& name)
{
    const ParentAndName parent = parentForCreate(name);
    if (parent.result != kIoOk) return {{}, parent.result};
    std::string found = findEntry(parent.parent, parent.name);
    if (found.empty()) found = join(parent.parent, parent.name);
    return {std::move(found), kIoOk};
}

FolderNames::~FolderNames()
{
    if (m_notices >= 0) ::close(m_notices);
}

void FolderNames::applyNotices()
{
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_notices, buffer, sizeof buffer);
        if (got <= 0) return;  // nothing pending (the descriptor does not block)
        for (ssize_t at = 0; at < got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            if (notice->mask & IN_Q_OVERFLOW) {
                m_folders.clear();  // notices were lost: read every folder again
                continue;
            }
            if (notice->mask & IN_IGNORED) {
                m_folders.erase(notice->wd);
                continue;
            }
            const auto folder = m_folders.find(notice->wd);
            if (folder == m_folders.end() || notice->len == 0) continue;
            const std::string name = notice->name;
            if (notice->mask & (IN_CREATE | IN_MOVED_TO)) {
                folder->second[lowerCase(name)].insert(name);
            } else if (notice->mask & (IN_DELETE | IN_MOVED_FROM)) {
                const auto slot = folder->second.find(lowerCase(name));
                if (slot != folder->second.end()) slot->second.erase(name);
            }
        }
    }
}

const FolderNames::Names* FolderNames::namesOf(const std::string& directory)
{
    if (!m_noticesTried) {
        m_noticesTried = true;
        m_notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    if (m_notices < 0) return nullptr;
    const char* const native = directory.empty() ? "." : directory.c_str();
    // Watching before reading: whatever changes while the folder is read
    // arrives as a notice afterwards and is applied in order.
    const int watch =
        ::inotify_add_watch(m_notices, native, IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
    if (watch < 0) return nullptr;
    applyNotices();
    if (const auto known = m_folders.find(watch); known != m_folders.end()) return &known->second;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native), ::closedir);
    if (!dir) return nullptr;
    Names& names = m_folders[watch];
    while (const dirent* entry = ::readdir(dir.get())) names[lowerCase(entry->d_name)].insert(entry->d_name);
    return &names;
}

ResolvedPath FolderNames::resolveForCreate(const std::string& name)
{
    const ParentAndName parent = parentForCreate(name);
    if (parent.result != kIoOk) return {{}, parent.result};
    std::string exact = join(parent.parent, parent.name);
    if (exists(exact) || parent.name == "." || parent.name == "..") return {std::move(exact), kIoOk};
    const Names* names = namesOf(parent.parent);
    if (!names) {
        std::string found = findEntry(parent.parent, parent.name);
        return {found.empty() ? std::move(exact) : std::move(found), kIoOk};
    }
    // A unique match differing in case is replaced; several are not guessed between.
    const auto match = names->find(lowerCase(parent.name));
    if (match != names->end() && match->second.size() == 1) return {join(parent.parent, *match->second.begin()), kIoOk};
    return {std::move(exact), kIoOk};
}

}  // namespace orvex::dos
