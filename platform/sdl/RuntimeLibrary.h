#pragma once
// Libraries the desktop game opens while it runs rather than at its start: SDL_image, SDL_ttf
// and SDL_mixer, with the decoders, font shapers and sound servers under them, took the
// start several milliseconds of loading before a window could appear. Each is a table of the
// functions the game calls, filled by name. Where a build links them itself (the browser's),
// the tables hold their functions directly and nothing is opened.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class RuntimeLibrary final {
public:
    // The first of `names` that opens; nothing, with the loader's reason in `why`, when none does.
    static std::optional<RuntimeLibrary> open(const std::vector<std::string>& names, std::string& why);

    // Looks `name` up into `function`; the first name not found is kept in missing().
    template <typename Function>
    void bind(const char* name, Function& function) {
        function = reinterpret_cast<Function>(find(name));
        if (!function && m_missing.empty()) m_missing = name;
    }
    const std::string& missing() const { return m_missing; }
    // Only for a library whose table could not be completed: a complete one stays open for
    // the process, its threads and callbacks may outlive any owner.
    void close();

private:
    explicit RuntimeLibrary(void* handle) : m_handle(handle) {}
    void* find(const char* name) const;

    void* m_handle;
    std::string m_missing;
};

void warnLibraryMissing(const char* prefix, const char* what, const std::string& why,
                        const char* consequence);
void warnLibraryIncomplete(const char* prefix, const char* what, const std::string& function,
                           const char* consequence);

// Opens the first of `names` and fills a table with `bindAll(library, table)`; nothing, after
// one warning "<prefix>: <what> cannot be loaded (...); <consequence>" or "<prefix>: the <what>
// found has no <function>; <consequence>", when it is missing or lacks a function.
template <typename Table, typename BindAll>
std::optional<Table> loadFunctionTable(const std::vector<std::string>& names, const char* prefix,
                                       const char* what, const char* consequence, BindAll bindAll) {
    std::string why;
    std::optional<RuntimeLibrary> library = RuntimeLibrary::open(names, why);
    if (!library) {
        warnLibraryMissing(prefix, what, why, consequence);
        return std::nullopt;
    }
    Table table{};
    bindAll(*library, table);
    if (!library->missing().empty()) {
        // Not the library the game was built for (an older one, or another under its name).
        warnLibraryIncomplete(prefix, what, library->missing(), consequence);
        library->close();
        return std::nullopt;
    }
    return table;
}

}  // namespace platform
