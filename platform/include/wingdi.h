/*
 * Declares the GDI and WGL records and functions a caller uses to pick and set a pixel format on a
 * device context, create an OpenGL context and bind it, swap buffers and change display modes,
 * plus stock-object ids. In WGL a pixel format is set on the device context before
 * wglCreateContext, and wglGetProcAddress answers for the context made current.
 */
#pragma once
// GDI and WGL: device contexts, pixel formats, OpenGL contexts, stock objects
// and display modes.
#include <windef.h>

typedef struct tagPIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;
// Callers fill this record by the Win32 layout, so the assert holds it at 40 bytes; adding a
// member or changing one's width breaks the build.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the Win32 record, as callers fill it");

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
// The _DONTCARE bits sit high, apart from the capability bits, and tell the format choice that
// depth or double buffering may go either way.
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000

// Display settings (only the members a display mode needs).
#define CCHDEVICENAME 32
// dmFields carries the DM_ bits naming which members a call should read; a member whose bit is
// clear is not taken into account.
typedef struct _devicemodeA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  POINTL dmPosition;
  DWORD dmDisplayOrientation;
  DWORD dmDisplayFixedOutput;
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
} DEVMODEA, *PDEVMODEA, *LPDEVMODEA;
#define DEVMODE DEVMODEA

#define DM_POSITION 0x00000020L
#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFLAGS 0x00200000L
#define DM_DISPLAYFREQUENCY 0x00400000L

// These values go where a mode number would, to ask for the current mode or the stored one instead
// of a numbered mode.
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)
#define CDS_UPDATEREGISTRY 0x00000001
#define CDS_TEST 0x00000002
#define CDS_FULLSCREEN 0x00000004
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_BADFLAGS (-4)
#define DISP_CHANGE_BADPARAM (-5)

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

// Entry points come back as a generic procedure type; callers cast them to
// the real signature (void (*)(void) casts without a cast-function-type
// warning).
typedef void(WINAPI* PROC)(void);

WINGDIAPI HGDIOBJ WINAPI GetStockObject(int object);
WINGDIAPI int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* pfd);
WINGDIAPI BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* pfd);
WINGDIAPI int WINAPI GetPixelFormat(HDC hdc);
WINGDIAPI BOOL WINAPI SwapBuffers(HDC hdc);
WINGDIAPI HGLRC WINAPI wglCreateContext(HDC hdc);
WINGDIAPI BOOL WINAPI wglDeleteContext(HGLRC hglrc);
WINGDIAPI BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc);
WINGDIAPI HGLRC WINAPI wglGetCurrentContext(void);
WINGDIAPI PROC WINAPI wglGetProcAddress(LPCSTR name);
