#pragma once
// Shows a fatal error in a message box with the library's caption and ends
// the process with a non-zero exit status (common/exit_status.h).
[[noreturn]] void gui_fatal(const char* text);
