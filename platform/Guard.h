// Every handler of a user event, of a timer and of window creation runs
// through Guarded: an input/output error ends that handler and is reported
// the way the default error handler does (error icon, application title as
// caption, the code's German text and a full stop, one OK button); the
// program goes on. No exception ever reaches Qt's event loop.
#pragma once

#include <functional>

namespace tiraluk {

class IoError;

void Guarded(const std::function<void()>& handler) noexcept;

// The default error handler's box for an input/output error.
void ReportIoError(const IoError& error);

}  // namespace tiraluk
