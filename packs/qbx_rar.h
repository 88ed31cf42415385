#pragma once
// Pack access through the UnRAR library. Every routine opens the archive,
// walks its headers from the start and closes it before it returns; entry
// names are compared as game paths ignoring case (qbx_names.h).
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_read.h"

// The largest file the library hands out: kGameFileMaxBytes (64 MiB), for a
// pack entry unpacked into memory or into the scratch file and for a disk
// file read into memory alike. It is checked before the work starts (an
// entry's header, a file's length); an entry whose data runs past its header
// is stopped there.
constexpr uint64_t qbx_file_limit = kGameFileMaxBytes;

// Counts the entries of a pack; prints an error line when it cannot be read.
int qbx_rar_count(const char* pack);

// 1 when the pack holds an entry of that name.
int qbx_rar_exists(const char* pack, const char* name);

// Every entry name (as a game path) that contains both texts, in archive order.
std::vector<std::string> qbx_rar_listmatching(const char* pack, const char* folder_text,
                                              const char* extension_text);

// Prints " %s" for every entry name that begins with the prefix; returns how many.
int qbx_rar_printprefix(const char* pack, const char* prefix);

// The two below unpack in the helper program qbx_unpack, beside this library:
// a pack whose damaged data makes UnRAR crash fails that entry only.

// Extracts the entry into the scratch file (through file_write). 1 on
// success; 0 when the pack does not hold it, it is larger than
// qbx_file_limit or it could not be unpacked whole (then an error line is
// printed and the scratch file is left empty).
int qbx_rar_extract(const char* pack, const char* name);

// Unpacks the entry into a new malloc'd block of *size bytes. Null when the
// pack does not hold it, it is larger than qbx_file_limit or it could not be
// unpacked whole (with an error line).
unsigned char* qbx_rar_unpack(const char* pack, const char* name, int* size);

// The helper program qbx_unpack, beside this library, in which UnRAR
// unpacks; it serves one request after another on its standard input and
// output. A request: the pack (its whole path on this machine), the entry's
// name and the password, each ended by a zero byte. The reply: a code (int32) and the entry's unpacked size
// from its header (uint64); after qbx_unpack_sending the data follows in
// pieces (a uint32 length, then the bytes), a length of 0 and the final code
// (int32). Codes: below, or UnRAR's error codes (10 to 99).
constexpr int32_t qbx_unpacked = 0, qbx_unpack_sending = 1, qbx_unpack_size_differs = 200,
                  qbx_unpack_write_failed = 201, qbx_unpack_not_found = 202, qbx_unpack_too_large = 203;

// The helper's side: answers one request for `name` in `pack` on `fd`
// (UnRAR must hold the password already). False when the reply could not be
// sent.
bool qbx_unpack_entry(const char* pack, const char* name, int fd);

// The entry's unpacked size, -1 when the pack does not hold it.
int qbx_rar_entrysize(const char* pack, const char* name);
