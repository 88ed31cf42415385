#pragma once
// Shows a fatal error in a message box with the library's caption and ends
// the process with exit code 0.
[[noreturn]] void gui_fatal(const char* text);
