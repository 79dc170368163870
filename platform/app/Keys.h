#pragma once
// The key codes the platform's keyboard listeners receive, and their names. Hosts turn
// their own key events into these codes (the desktop its scancodes, the browser the
// event's `key`); scripts name keys by keyName. Only keys a game on a phone or a desktop
// plays with are here; others never reach the game.
//
// The back key keeps code 8: the phone's back key and the desktop's Escape are one key.
#include <string>

namespace platform {

constexpr int kKeyBack = 8;  // Escape, the phone's back key
constexpr int kKeyMenu = 15;
constexpr int kKeyTab = 20;
constexpr int kKeyBackTab = 21;  // Shift+Tab
constexpr int kKeyEnter = 22;
constexpr int kKeySpace = 23;
constexpr int kKeyLeft = 24;
constexpr int kKeyRight = 25;
constexpr int kKeyUp = 26;
constexpr int kKeyDown = 27;
constexpr int kKeyPause = 28;   // P and the keyboard's Pause key
constexpr int kKeyDigit0 = 30;  // kKeyDigit0 + n for the digit n (0-9)

// A key's code by name, -1 for none. Names are the script's ("back" or "escape", "menu",
// "tab", "backtab", "enter", "space", "left", "right", "up", "down", "p", "0"-"9") or a
// browser key event's `key` ("Escape", "Enter", " ", "ArrowLeft", "Tab", ...); letters in
// either case.
int keyCodeNamed(const std::string& name);
// The script name of a code ("" for none).
std::string keyName(int keyCode);

}  // namespace platform
