// WinMM multimedia file reading over memory blocks. A file is read whole when
// it is opened and closed at once, so no handle stays open behind a reader.
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/file_read.h"

// An HMMIO points to one of these. data and size view either owned (the whole file, read at open)
// or the caller's memory block, which is not copied and must outlive the handle. pos is the read
// position, kept within 0..size.
struct mox_mmio_file {
  file_bytes owned;  // the file's bytes (file form)
  const char* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
};

namespace {

// Reads little-endian. The caller must make sure that four bytes at offset at lie within the
// block.
DWORD read_u32(const mox_mmio_file* f, size_t at) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(f->data) + at;
  return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// A pointer equal to the end counts as inside, so a position at the very end is allowed.
bool in_block(const mox_mmio_file* f, const char* p) { return p >= f->data && p <= f->data + f->size; }

}  // namespace

HMMIO mmioOpenA(LPSTR name, LPMMIOINFO info, DWORD flags) {
  // Only reading is supported.
  if (flags & (MMIO_WRITE | MMIO_READWRITE)) {
    if (info) info->wErrorRet = MMIOERR_CANNOTOPEN;
    return nullptr;
  }
  auto* f = new (std::nothrow) mox_mmio_file;
  if (!f) return nullptr;
  // In the FOURCC_MEM form, the caller's buffer is used in place, so reads see any later changes
  // to it.
  if (info && info->fccIOProc == FOURCC_MEM) {
    if (!info->pchBuffer || info->cchBuffer < 0) {
      delete f;
      info->wErrorRet = MMSYSERR_INVALPARAM;
      return nullptr;
    }
    f->data = info->pchBuffer;
    f->size = static_cast<size_t>(info->cchBuffer);
  } else {
    // MMIO sizes are LONG: a longer file cannot be described.
    if (!name || !file_read_all(name, f->owned, INT32_MAX)) {
      delete f;
      if (info) info->wErrorRet = MMIOERR_CANNOTOPEN;
      return nullptr;
    }
    f->data = reinterpret_cast<const char*>(f->owned.data.get());
    f->size = f->owned.size;
  }
  if (info) info->wErrorRet = MMSYSERR_NOERROR;
  return f;
}

// Deleting frees owned bytes. A caller's memory block is left untouched.
MMRESULT mmioClose(HMMIO f, UINT) {
  delete f;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO f, char* out, LONG count) {
  if (!f || !out || count < 0) return -1;
  // The read is clamped to the bytes left: with size 10, pos 8 and count 5, 2 bytes are copied,
  // and a read at the end returns 0.
  size_t n = std::min(static_cast<size_t>(count), f->size - f->pos);
  if (n) std::memcpy(out, f->data + f->pos, n);
  f->pos += n;
  return static_cast<LONG>(n);
}

LONG mmioSeek(HMMIO f, LONG offset, int origin) {
  if (!f) return -1;
  // Any origin other than SEEK_SET or SEEK_CUR counts from the end. A target before 0 or past size
  // fails and leaves pos unchanged.
  long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? (long long)f->pos : (long long)f->size;
  long long to = base + offset;
  if (to < 0 || to > (long long)f->size) return -1;
  f->pos = static_cast<size_t>(to);
  return static_cast<LONG>(to);
}

// Scans chunk headers from the current position until one matches, and then leaves the position at
// that chunk's data.
MMRESULT mmioDescend(HMMIO f, LPMMCKINFO ck, const MMCKINFO* parent, UINT flags) {
  if (!f || !ck) return MMSYSERR_INVALPARAM;
  size_t end = f->size;
  if (parent) {
    // A parent's data begins with its form type; its children follow.
    size_t parent_end = size_t(parent->dwDataOffset) + parent->cksize;
    if (parent_end < end) end = parent_end;
  }
  const FOURCC want_id = ck->ckid, want_type = ck->fccType;
  for (;;) {
    // At least a full 8-byte header (id and size) must fit before the bound.
    if (f->pos + 8 > end) return MMIOERR_CHUNKNOTFOUND;
    MMCKINFO found{};
    found.ckid = read_u32(f, f->pos);
    found.cksize = read_u32(f, f->pos + 4);
    found.dwDataOffset = static_cast<DWORD>(f->pos + 8);
    const bool is_list = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
    if (is_list) {
      if (f->pos + 12 > end) return MMIOERR_CHUNKNOTFOUND;
      found.fccType = read_u32(f, f->pos + 8);
    }
    // With no find flag, the first chunk matches. If several flags are set, the last one tested
    // decides.
    bool match = true;
    if (flags & MMIO_FINDCHUNK) match = found.ckid == want_id;
    if (flags & MMIO_FINDRIFF) match = found.ckid == FOURCC_RIFF && found.fccType == want_type;
    if (flags & MMIO_FINDLIST) match = found.ckid == FOURCC_LIST && found.fccType == want_type;
    if (match) {
      *ck = found;
      // For RIFF and LIST chunks, the position skips the 4-byte form type so that a nested descent
      // finds the children.
      f->pos = found.dwDataOffset + (is_list ? 4 : 0);
      return MMSYSERR_NOERROR;
    }
    // Skip the chunk and its pad byte; a size running past the end stops the search.
    unsigned long long next = 8ull + found.cksize + (found.cksize & 1) + f->pos;
    if (next > end) return MMIOERR_CHUNKNOTFOUND;
    f->pos = static_cast<size_t>(next);
  }
}

MMRESULT mmioAscend(HMMIO f, LPMMCKINFO ck, UINT) {
  if (!f || !ck) return MMSYSERR_INVALPARAM;
  // Moves past the chunk found by Descend, including its pad byte, and clamps to the block's end.
  unsigned long long to = 0ull + ck->dwDataOffset + ck->cksize + (ck->cksize & 1);
  f->pos = static_cast<size_t>(std::min<unsigned long long>(to, f->size));
  return MMSYSERR_NOERROR;
}

// Direct buffer access: the whole block is the I/O buffer.
MMRESULT mmioGetInfo(HMMIO f, LPMMIOINFO info, UINT) {
  if (!f || !info) return MMSYSERR_INVALPARAM;
  // The whole block is presented as an already filled buffer. lDiskOffset equals size because
  // nothing remains to be read.
  std::memset(info, 0, sizeof *info);
  char* base = const_cast<char*>(f->data);
  info->cchBuffer = static_cast<LONG>(f->size);
  info->pchBuffer = base;
  info->pchNext = base + f->pos;
  info->pchEndRead = base + f->size;
  info->pchEndWrite = base + f->size;
  info->lDiskOffset = static_cast<LONG>(f->size);
  info->hmmio = f;
  return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO f, const MMIOINFO* info, UINT) {
  // Only pchNext is taken back, as the new position. A pointer outside the block is refused.
  if (!f || !info || !in_block(f, info->pchNext)) return MMSYSERR_INVALPARAM;
  f->pos = static_cast<size_t>(info->pchNext - f->data);
  return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO f, LPMMIOINFO info, UINT) {
  if (!f || !info || !in_block(f, info->pchNext)) return MMSYSERR_INVALPARAM;
  f->pos = static_cast<size_t>(info->pchNext - f->data);
  // Everything is already buffered: at the end pchNext stays equal to pchEndRead.
  info->pchEndRead = const_cast<char*>(f->data) + f->size;
  return MMSYSERR_NOERROR;
}
