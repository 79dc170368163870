#pragma once
// The assertion hook: precondition faults and failed creations are reported with the
// message, file, function and line, logged as errors, and the caller goes on with the
// outcome its contract gives. Nothing aborts, nothing throws.
#include <string>
#include <vector>

namespace platform {

void reportAssert(const char* message, const char* file, const char* function, int line);

// What the hook has reported since the last reset (tests read it).
class AssertHook final {
public:
    static int count();
    static const std::vector<std::string>& messages();
    static bool reported(const std::string& fragment);
    static void reset();
};

}  // namespace platform

#define PLATFORM_ASSERT(cond, message)                                                  \
    do {                                                                                \
        if (!(cond)) ::platform::reportAssert((message), __FILE__, __func__, __LINE__); \
    } while (0)
#define PLATFORM_REPORT(message) ::platform::reportAssert((message), __FILE__, __func__, __LINE__)
