#pragma once
// The show clock's process-wide listeners.

#include "Delegate.h"

using TimeListenerSet = DelegateSet<float>;

// Every Time node joins while it lives; called once per frame with the show
// time in seconds.
TimeListenerSet& TimeListeners();

void BroadcastTime(float t);
