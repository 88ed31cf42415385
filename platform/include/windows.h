#pragma once
// The Windows API subset this system uses, for the Linux build. The functions
// live in the mox_win32 library (platform/win32), over SDL2 and OpenGL.
#include <string.h>

#include <windef.h>
#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>
