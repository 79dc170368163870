#pragma once
// What every library the host loads does on loading: the JNI host bridge, on the JavaVM
// that loaded it.
#include <jni.h>

// Installs the JNI host bridge and resolves the bridge class now, on the loading thread:
// its class loader knows the app's classes, a host thread attached later might not.
void installJniHostBridge(JavaVM* vm);
