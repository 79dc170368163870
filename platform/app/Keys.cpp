#include "platform/app/Keys.h"

#include <cctype>

namespace platform {

namespace {

struct NamedKey {
    const char* name;
    int code;
};

// The first name of a code is the one keyName gives.
const NamedKey kNames[] = {
    {"back", kKeyBack},   {"escape", kKeyBack},      {"menu", kKeyMenu},   {"contextmenu", kKeyMenu},
    {"tab", kKeyTab},     {"backtab", kKeyBackTab},  {"enter", kKeyEnter}, {"return", kKeyEnter},
    {"space", kKeySpace}, {" ", kKeySpace},          {"left", kKeyLeft},   {"arrowleft", kKeyLeft},
    {"right", kKeyRight}, {"arrowright", kKeyRight}, {"up", kKeyUp},       {"arrowup", kKeyUp},
    {"down", kKeyDown},   {"arrowdown", kKeyDown},   {"p", kKeyPause},     {"pause", kKeyPause},
};

std::string lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int keyCodeNamed(const std::string& name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return kKeyDigit0 + (name[0] - '0');
    const std::string wanted = lowered(name);
    for (const NamedKey& key : kNames) {
        if (wanted == key.name) return key.code;
    }
    return -1;
}

std::string keyName(int keyCode) {
    if (keyCode >= kKeyDigit0 && keyCode <= kKeyDigit0 + 9)
        return std::string(1, char('0' + keyCode - kKeyDigit0));
    for (const NamedKey& key : kNames) {
        if (key.code == keyCode) return key.name;
    }
    return "";
}

}  // namespace platform
