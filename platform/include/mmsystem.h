/*
 * Declares the mmio handle, the chunk and file-info records and the wave format records, plus the
 * exported read-side mmio functions. A handle comes from mmioOpenA; mmioDescend and mmioAscend
 * step into and out of RIFF chunks described by MMCKINFO, and mmioRead and mmioSeek move through
 * the bytes.
 */
#pragma once
// WinMM multimedia file functions (the subset that reads RIFF/WAVE files) and
// the wave format records, for Linux.
#include <windows.h>

#include <cstdint>

typedef DWORD FOURCC;
typedef UINT MMRESULT;
// The handle points to an incomplete struct, so callers can only pass it back to these functions,
// and a handle of another type fails to compile.
typedef struct mox_mmio_file* HMMIO;

// Packs four characters with the first in the low byte, so mmioFOURCC('R','I','F','F') is
// 0x46464952. Read as a DWORD on a little-endian machine, that matches the four bytes as they lie
// in the file.
#define mmioFOURCC(a, b, c, d)                                                       \
  ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) | ((DWORD)(BYTE)(c) << 16) | \
   ((DWORD)(BYTE)(d) << 24))
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')
#define FOURCC_DOS mmioFOURCC('D', 'O', 'S', ' ')
#define FOURCC_MEM mmioFOURCC('M', 'E', 'M', ' ')

#define MMSYSERR_NOERROR 0
#define MMSYSERR_INVALPARAM 11
#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)

#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
#define MMIO_DIRTY 0x10000000

struct MMIOINFO {
  DWORD dwFlags;
  FOURCC fccIOProc;
  void* pIOProc;
  UINT wErrorRet;
  void* htask;
  LONG cchBuffer;
  char* pchBuffer;
  char* pchNext;
  char* pchEndRead;
  char* pchEndWrite;
  LONG lBufOffset;
  LONG lDiskOffset;
  DWORD adwInfo[3];
  DWORD dwReserved1;
  DWORD dwReserved2;
  HMMIO hmmio;
};
typedef MMIOINFO* LPMMIOINFO;

// ckid and fccType hold codes made by mmioFOURCC; cksize is the length of the chunk's data and
// dwDataOffset is where that data starts in the file.
struct MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;
  DWORD dwDataOffset;
  DWORD dwFlags;
};
typedef MMCKINFO* LPMMCKINFO;

#define WAVE_FORMAT_PCM 1

struct WAVEFORMAT {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
};
struct PCMWAVEFORMAT {
  WAVEFORMAT wf;
  WORD wBitsPerSample;
};
// Unlike PCMWAVEFORMAT, which nests WAVEFORMAT and adds the sample width, this record is flat and
// ends with cbSize, the count of extra format bytes that follow it.
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

#define MOX_WINMM_API extern "C" __attribute__((visibility("default")))

// File form (pmmioinfo null, or fccIOProc other than FOURCC_MEM): the file is
// opened through the game-path mapping, read whole and closed at once.
// Memory form (fccIOProc FOURCC_MEM): pchBuffer/cchBuffer are read in place.
// Only reading is supported.
MOX_WINMM_API HMMIO mmioOpenA(LPSTR pszFileName, LPMMIOINFO pmmioinfo, DWORD fdwOpen);
MOX_WINMM_API MMRESULT mmioClose(HMMIO hmmio, UINT fuClose);
MOX_WINMM_API LONG mmioRead(HMMIO hmmio, char* pch, LONG cch);
MOX_WINMM_API LONG mmioSeek(HMMIO hmmio, LONG lOffset, int iOrigin);
MOX_WINMM_API MMRESULT mmioDescend(HMMIO hmmio, LPMMCKINFO pmmcki, const MMCKINFO* pmmckiParent, UINT fuDescend);
MOX_WINMM_API MMRESULT mmioAscend(HMMIO hmmio, LPMMCKINFO pmmcki, UINT fuAscend);
MOX_WINMM_API MMRESULT mmioGetInfo(HMMIO hmmio, LPMMIOINFO pmmioinfo, UINT fuInfo);
MOX_WINMM_API MMRESULT mmioSetInfo(HMMIO hmmio, const MMIOINFO* pmmioinfo, UINT fuInfo);
MOX_WINMM_API MMRESULT mmioAdvance(HMMIO hmmio, LPMMIOINFO pmmioinfo, UINT fuAdvance);
#define mmioOpen mmioOpenA
