#include "platform/app/WindowControl.h"

namespace platform {

namespace {
WindowControl* g_control = nullptr;
}  // namespace

WindowControl* WindowControl::get() { return g_control; }
void WindowControl::set(WindowControl* control) { g_control = control; }

}  // namespace platform
