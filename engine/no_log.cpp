/*
 * A logging procedure that discards every message and answers zero.
 */
#include "engine/engine_factory.h"

int no_log(const char*, ...) { return 0; }
