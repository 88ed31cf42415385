#pragma once
// Console commands that build the world: /addobj, /heightmap, /skybox.
#include "console/console_mox2.h"

void cmd_addobj(con_args a);
void cmd_heightmap(con_args a);
void cmd_skybox(con_args a);

