#pragma once
// The core interface object and the core's message boxes.

// A message box with the caption "CORE v2.3" and an OK button, owned by the
// engine's window when there is one. Returns when it is closed.
void core_message_box(const char* text);

// The folder the core library was loaded from, with a trailing slash; the
// engine library is loaded from there and never through a search path.
const char* core_library_folder();
