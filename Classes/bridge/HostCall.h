#pragma once
// The game's calls into the host's bridge class (Advertisement, TalkingData): a method the host
// lacks is logged with the caller's text for it, and one that exists but fails (the host threw)
// is logged apart, so the log never claims a present method is missing.

// The host's bridge class, in JNI form.
constexpr const char* kHostBridgeClass = "org/starfall/GameBridge";

namespace hostcall {

// The static method `method` "(I)V" with `value`.
void voidInt(const char* method, int value, const char* missingText);
// The static method `method` "()V".
void voidNoArgs(const char* method, const char* missingText);

}  // namespace hostcall
