#pragma once
// Race loading and the race commands.
#include "console/console_mox2.h"

void cmd_loadrace(con_args a);
void cmd_unloadrace(con_args a);
void cmd_resetrace(con_args a);
void cmd_stoprace(con_args a);
void cmd_resumerace(con_args a);

// 1 when a race file may run the line: a race builds its track and nothing
// else (no bindings, settings, scripts or cheats).
int race_line_allowed(const char* line);
