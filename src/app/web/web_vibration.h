// The browser's vibration motor behind pel::vibrator(): navigator.vibrate,
// where the browser has it (a browser without a motor ignores what it is
// asked; one without the call installs nothing, and then the app asks for
// nothing). A pattern is handed over as it is; the browser stops a pattern
// still playing when a new one comes, and an empty one stops it.
#pragma once

namespace pel::app {

// Installs the backend when the page can vibrate; false when it cannot.
bool installWebVibration();

}  // namespace pel::app
