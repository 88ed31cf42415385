/*
 * Defines the Windows scalar and pointer types at fixed widths, opaque handles, geometry records,
 * word and colour macros, GUID, and HRESULT with its tests, plus the IUnknown base for C++.
 * Several names are guarded by #ifndef, so a header that defined them earlier keeps its own.
 */
#pragma once
// Basic Windows types, handles and helper macros for the Linux build.
// Widths follow the Windows x64 data model: LONG and DWORD are 32-bit,
// pointer-sized values (WPARAM, LPARAM, handles) are 64-bit.
#include <stddef.h>
#include <stdint.h>

// Calling conventions mean nothing on x86-64 Linux.
#ifndef WINAPI
#define WINAPI
#endif
#ifndef WINAPIV
#define WINAPIV
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef PASCAL
#define PASCAL
#endif
#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef FAR
#define FAR
#endif
#ifndef NEAR
#define NEAR
#endif
#ifndef CONST
#define CONST const
#endif

// Functions of the platform layer are exported from its shared libraries.
#ifdef __cplusplus
#define MOX_WINAPI_EXTERN extern "C" __attribute__((visibility("default")))
#else
#define MOX_WINAPI_EXTERN extern __attribute__((visibility("default")))
#endif
#define WINBASEAPI MOX_WINAPI_EXTERN
#define WINUSERAPI MOX_WINAPI_EXTERN
#define WINGDIAPI MOX_WINAPI_EXTERN

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int INT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
// ULONG is 32 bits as on Windows, not the 64-bit unsigned long of Linux x86-64.
typedef uint32_t ULONG;
// Other headers (the UnRAR one) may already have made these macros.
#ifndef LONG
typedef int32_t LONG;
#endif
#ifndef UINT
typedef unsigned int UINT;
#endif
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
// HRESULT is signed so that a failure, whose top bit is set, is negative; SUCCEEDED and FAILED
// test only the sign.
typedef int32_t HRESULT;

typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef char* PSTR;
typedef const char* LPCSTR;
typedef const char* PCSTR;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef int* LPINT;

#ifndef HANDLE
typedef void* HANDLE;
#endif
// Each handle gets its own incomplete struct type, so an HWND passed where an HDC is wanted fails
// to compile; DECLARE_HANDLE(HDC) yields struct HDC__ and a typedef of HDC__* named HDC.
#define DECLARE_HANDLE(name) \
  struct name##__;           \
  typedef struct name##__* name
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HGLRC);
DECLARE_HANDLE(HMENU);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef void* HGDIOBJ;

typedef UINT_PTR WPARAM;
#ifndef LPARAM
typedef LONG_PTR LPARAM;
#endif
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

// The argument is widened to DWORD_PTR first, so these macros also accept 64-bit WPARAM and LPARAM
// values; HIWORD(0x12345678) is 0x1234.
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(a)) | (((WORD)((BYTE)(b))) << 8)))
// a goes in the low word and b in the high word: MAKELONG(1, 2) is 0x00020001.
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | (((DWORD)((WORD)(b))) << 16)))
// Red is kept in the low byte, then green, then blue: RGB(255, 128, 0) is 0x000080FF.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))

// COM identifiers and results.
typedef struct _GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID, IID, CLSID;
typedef GUID* LPGUID;
typedef const GUID* LPCGUID;
#ifdef __cplusplus
typedef const IID& REFIID;
typedef const GUID& REFGUID;
#else
typedef const IID* REFIID;
typedef const GUID* REFGUID;
#endif

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001u)
#define E_NOINTERFACE ((HRESULT)0x80004002u)
#define E_POINTER ((HRESULT)0x80004003u)
#define E_FAIL ((HRESULT)0x80004005u)
#define E_OUTOFMEMORY ((HRESULT)0x8007000Eu)
#define E_INVALIDARG ((HRESULT)0x80070057u)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// Severity goes in the top bit, facility from bit 16 and code in the low bits: MAKE_HRESULT(1, 4,
// 0x200) is 0x80040200.
#define MAKE_HRESULT(sev, fac, code) \
  ((HRESULT)(((uint32_t)(sev) << 31) | ((uint32_t)(fac) << 16) | ((uint32_t)(code))))

#ifdef __cplusplus
// The base of every COM interface.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  // Protected so an object cannot be deleted through an interface pointer; its lifetime ends
  // through Release.
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
#endif
