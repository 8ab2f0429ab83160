// This run's registration exchange, started by the start screen.
//
// RegisterThisRun() does nothing (and returns false) when this run has
// already started its exchange or the deployment names no registration
// server. Otherwise it puts the stored device id into util_Net::g_uuid (so a
// registered install keeps its id), starts util_Net::PostUUData as a task of
// the app, not of a screen (leaving the start screen does not cut it short),
// and returns true. The exchange's callback writes one info line to the debug
// log: "registration: ended with (status, error code)". The player sees
// nothing of it and no frame waits for it.
#pragma once

namespace pel {

bool RegisterThisRun();

// Whether this run has started its exchange.
inline bool registrationStartedThisRun = false;

}  // namespace pel
