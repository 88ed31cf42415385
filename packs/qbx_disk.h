#pragma once
// Loose files on disk, looked at before any pack.
#include <cstdio>

// Opens `name` (a game path) for reading when it names a regular file; null
// otherwise. A folder of that name is not a file, as on Windows.
FILE* qbx_disk_open(const char* name);
