// Stand-ins for Win32 calls the platform layer does not have yet, so the test
// programs link. The tests never make these calls; each stand-in is compiled
// only while the layer lacks the real one.
#include <windows.h>

#ifdef MOX_STAND_IN_GetCursorPos
BOOL WINAPI GetCursorPos(LPPOINT p) {
  p->x = p->y = 0;
  return FALSE;
}
#endif
#ifdef MOX_STAND_IN_SetCursorPos
BOOL WINAPI SetCursorPos(int, int) { return FALSE; }
#endif
#ifdef MOX_STAND_IN_EnumDisplaySettingsA
BOOL WINAPI EnumDisplaySettingsA(LPCSTR, DWORD, DEVMODEA*) { return FALSE; }
#endif
#ifdef MOX_STAND_IN_ChangeDisplaySettingsA
LONG WINAPI ChangeDisplaySettingsA(DEVMODEA*, DWORD) { return DISP_CHANGE_FAILED; }
#endif
