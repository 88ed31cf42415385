#pragma once
// The exit status of a stop on a fatal condition (a message box, then the
// end of the process), told apart from a quit, which ends with 0.
constexpr unsigned kExitStopped = 1;
