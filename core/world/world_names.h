#pragma once
// Lookups between object type ids and their OBJ_* names.
#include "common/export.h"

// The name of a type id; "OBJ_UNKNOWN" for 0 and for any id outside 1 to 37.
MOX_EXPORT const char* core_getobjname(int id);

// The first id whose name matches, ignoring case; 0 when none does.
MOX_EXPORT int core_getobjid(const char* name);
