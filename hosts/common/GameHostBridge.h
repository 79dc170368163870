#pragma once
// The host bridge both hosts install: the in-process one (DesktopHostBridge.h), which plays a
// stand-in for a rewarded video as long as a phone's and then pays what the phone's host would:
// the shop's video gold, the free-steps offer its steps.
namespace desktop {

void installGameHostBridge();

}  // namespace desktop
