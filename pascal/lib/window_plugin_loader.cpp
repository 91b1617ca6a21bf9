// Finds and loads the window plugin the first time a program shows a window.
// It sits in the "orvex" subfolder of the folder this library was loaded
// from, in the build tree as installed (generated programs live anywhere, so
// the program's own place says nothing).
#include "window_plugin.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <mutex>

namespace orvex::pascal {
namespace {

namespace fs = std::filesystem;

struct LoadedPlugin {
    ShownWindowSystem* system = nullptr;
    std::string failure;
};

// The file this code was linked into: the library, or a program that links
// its sources itself. The loader names the program "", hence /proc/self/exe.
fs::path containingFile()
{
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&shownWindowSystem), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) != 0 &&
        map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0') {
        return map->l_name;
    }
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

LoadedPlugin load()
{
    const fs::path folder = containingFile().parent_path();
    const fs::path candidates[] = {folder / "orvex" / kShownWindowPluginFile,
                                   folder / "../lib/orvex" / kShownWindowPluginFile,
                                   fs::path(ORVEX_PASCAL_PLUGIN_INSTALLED) / kShownWindowPluginFile};
    for (const fs::path& place : candidates) {
        std::error_code error;
        if (!fs::is_regular_file(place, error)) continue;
        void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            return {nullptr, "cannot load the window back-end: " + std::string(why ? why : place.string())};
        }
        auto entry = reinterpret_cast<ShownWindowSystemEntry>(dlsym(handle, kShownWindowEntry));
        if (entry == nullptr) return {nullptr, "the window back-end " + place.string() + " is of another version"};
        return {entry(), ""};
    }
    return {nullptr, std::string("the window back-end ") + kShownWindowPluginFile + " is not installed"};
}

}  // namespace

ShownWindowSystem* shownWindowSystem(std::string& error)
{
    // Loaded once and kept: windows it made may live until the program ends.
    static LoadedPlugin loaded;
    static std::once_flag once;
    std::call_once(once, [] { loaded = load(); });
    if (loaded.system == nullptr) error = loaded.failure;
    return loaded.system;
}

}  // namespace orvex::pascal
