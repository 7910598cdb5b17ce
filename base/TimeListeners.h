#pragma once
// Process-wide delegate registries: the show clock's listeners and the hooks
// run once the drawing device and resource manager exist.

#include "Delegate.h"

using TimeListenerSet = DelegateSet<float>;
using StartupHookSet = DelegateSet<>;

// Every Time node joins while it lives; called once per frame with the show
// time in seconds.
TimeListenerSet& TimeListeners();
StartupHookSet& StartupHooks();

void BroadcastTime(float t);
