/*
 * Collects failed assertions in one process-wide list and logs each as an error. reportAssert() is
 * the entry point for the macros, and AssertHook reads or empties the list, which grows until
 * reset().
 */
#include "platform/base/Assert.h"

#include <cstring>
#include <mutex>

#include "platform/base/Log.h"

namespace platform {

namespace {

struct HookState {
    std::mutex mutex;
    std::vector<std::string> messages;
};

HookState& state() {
    // Allocated once and never destroyed, so reports made during static destruction still find it.
    static HookState* hook = new HookState();
    return *hook;
}

const char* baseName(const char* path) {
    // "a/b/Node.cpp" becomes "Node.cpp"; a path without a slash is returned whole.
    if (!path) return "?";
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

void reportAssert(const char* message, const char* file, const char* function, int line) {
    const char* text = message ? message : "(no message)";
    {
        // The inner scope frees this mutex before logError takes the log's own, so the two are
        // never held together.
        std::lock_guard<std::mutex> lock(state().mutex);
        state().messages.emplace_back(text);
    }
    logError("%s (%s, %s, line %d)", text, baseName(file), function ? function : "?", line);
}

int AssertHook::count() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return static_cast<int>(state().messages.size());
}

const std::vector<std::string>& AssertHook::messages() { return state().messages; }

bool AssertHook::reported(const std::string& fragment) {
    std::lock_guard<std::mutex> lock(state().mutex);
    for (const std::string& message : state().messages)
        if (message.find(fragment) != std::string::npos) return true;
    return false;
}

void AssertHook::reset() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().messages.clear();
}

}  // namespace platform
