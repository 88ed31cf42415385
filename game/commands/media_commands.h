#pragma once
// Console commands about sounds and models: /music and /model_info.
#include "console/console_mox2.h"

void cmd_music(con_args a);
void cmd_model_info(con_args a);
