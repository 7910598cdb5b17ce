/*
 * A function-local static listener set, built on first use; BroadcastTime hands t to its Call.
 */
#include "TimeListeners.h"

TimeListenerSet& TimeListeners() {
    static TimeListenerSet set;
    return set;
}

void BroadcastTime(float t) { TimeListeners().Call(t); }
