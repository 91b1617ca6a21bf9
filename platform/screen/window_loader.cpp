// Finds and loads the window plugin when a program first asks for a window.
// The plugin sits in the library folder's "orvex" subfolder, found from
// wherever this code runs: a program in the programs folder, or the Pascal
// library in the library folder (generated programs live anywhere, so the
// program's own place says nothing for them).
#include "graph_result.h"
#include "program_stop.h"
#include "screen_adapter.h"
#include "window_plugin.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace orvex::screen {
namespace {

namespace fs = std::filesystem;

void abandonFromPlugin(int exitCode, const char* message) { abandonProgram(exitCode, message ? message : ""); }

const WindowPluginHost kHost{abandonFromPlugin};

// The file this code was linked into: the program itself, or a shared
// library. The loader names the program "", hence /proc/self/exe for it.
fs::path containingFile()
{
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&abandonFromPlugin), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) != 0 &&
        map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0') {
        return map->l_name;
    }
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

std::vector<fs::path> candidates()
{
    std::vector<fs::path> places;
    const fs::path file = containingFile();
    if (!file.empty()) {
        const fs::path folder = file.parent_path();
        places.push_back(folder / "orvex" / kWindowPluginFile);  // the Pascal library, in the library folder
        places.push_back(folder / ORVEX_PLUGIN_FROM_PROGRAMS / kWindowPluginFile);
        places.push_back(folder / "../lib/orvex" / kWindowPluginFile);  // the build tree
    }
    places.push_back(fs::path(ORVEX_PLUGIN_INSTALLED) / kWindowPluginFile);
    return places;
}

struct LoadedPlugin {
    MakeWindowAdapterEntry make = nullptr;
    int failureResult = grOk;
    std::string failure;
};

// Loaded once and kept for the life of the process: adapters it made may
// live until the exit hooks run.
const LoadedPlugin& plugin()
{
    static LoadedPlugin loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        fs::path found;
        for (const fs::path& place : candidates()) {
            std::error_code error;
            // Taken as it is: ".." after a linked folder means what the
            // system makes of it, not what the text suggests.
            if (fs::is_regular_file(place, error)) {
                found = place;
                break;
            }
        }
        if (found.empty()) {
            loaded.failureResult = grFileNotFound;
            loaded.failure = std::string("the window back-end ") + kWindowPluginFile + " is not installed";
            return;
        }
        void* handle = dlopen(found.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            loaded.failureResult = grInvalidDriver;
            loaded.failure = "cannot load the window back-end: " + std::string(why ? why : found.string());
            return;
        }
        loaded.make = reinterpret_cast<MakeWindowAdapterEntry>(dlsym(handle, kWindowPluginEntry));
        if (loaded.make == nullptr) {
            loaded.failureResult = grInvalidDriver;
            loaded.failure = "the window back-end " + found.string() + " is of another version";
        }
    });
    return loaded;
}

}  // namespace

std::unique_ptr<ScreenAdapter> makeWindowAdapter()
{
    const LoadedPlugin& loaded = plugin();
    if (loaded.make != nullptr) {
        if (ScreenAdapter* adapter = loaded.make(&kHost)) {
            return std::unique_ptr<ScreenAdapter>(adapter);
        }
        return makeFailingAdapter(grError, "the window back-end could not start");
    }
    // The plugin is the window's driver file: its code says what is wrong with it.
    return makeFailingAdapter(loaded.failureResult, loaded.failure);
}

}  // namespace orvex::screen
