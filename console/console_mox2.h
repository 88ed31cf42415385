#pragma once
// The console library: turns a console line into a call of a registered
// command handler. The game loads it from base\ and binds the six procedures
// below by name.
#include <cstddef>
#include <cstdint>

#include "common/output.h"
#include "console/preflist.h"

// What every command handler receives: token 0 is the command word as typed,
// tokens 1 to 16 the words after it; argc counts the words after the command.
struct con_args {
  char tokens[17][255];
  int32_t argc;
};
static_assert(sizeof(con_args::tokens) == 4335);
static_assert(offsetof(con_args, argc) == 4336);

typedef void (*con_handler)(con_args args);

// One registered command: its name with a leading slash and its handler.
struct con_command {
  const char* name;
  con_handler handler;
};

// Procedure types as the game binds them.
typedef unsigned int (*con_getVersion_proc)();
typedef int (*con_init_proc)();
typedef int (*con_addCmd_proc)(const con_command* entry);
typedef void (*con_process_proc)(const char* line);
typedef void (*con_setOutput_proc)(mox_output_proc print);
typedef void (*con_setlists_proc)(preflist* numeric, preflist* strings);

// The library's version word.
constexpr unsigned int CONSOLE_VERSION = 0xC0FD1000u;

// Longest command nesting (a handler running lines that run handlers ...).
constexpr int CONSOLE_MAX_DEPTH = 32;
