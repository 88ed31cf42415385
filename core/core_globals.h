#pragma once
// State the core library keeps in globals, shared by its source files.
#include "common/output.h"

// Where every core message goes; a procedure that prints nothing until the
// game hands over its console print.
extern mox_output_proc core_output;
