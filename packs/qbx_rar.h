#pragma once
// Pack access. UnRAR runs only in the helper program qbx_unpack, beside this
// library (qbx_protocol.h): a pack that makes UnRAR crash or hang fails that
// request with an error line, not the game. The helper walks each pack once,
// when qbx_rar_count is asked for it, and the library keeps what it holds
// (qbx_index.h): whether a pack holds an entry, its size and the listings are
// answered from that, and only unpacking asks the helper again. Entry names
// are compared as game paths ignoring case (qbx_names.h).
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_read.h"

// The largest pack entry the library hands out: kGameFileMaxBytes (64 MiB),
// unpacked into memory or into the scratch file alike, for an entry's length
// is only what its header claims and a few bytes of a pack can claim
// gigabytes. A reader that takes larger files (the sound sheet) gives its own
// limit. It is checked on the entry's header before the work starts; an
// entry whose data runs past its header is stopped there. In a solid pack,
// where passing over an entry unpacks it, a walk stops at an entry (or a
// dictionary) larger than the cap.
constexpr uint64_t qbx_file_limit = kGameFileMaxBytes;

// A file on disk is read at its real length, which the disk holds, up to
// 256 MiB; a longer one is refused on its length before it is read.
constexpr uint64_t qbx_disk_file_limit = uint64_t{256} << 20;

// How long the library waits for the helper to move (take a request, or
// give the next bytes of a reply) before it stops it and fails the request.
constexpr std::chrono::milliseconds qbx_unpacker_patience{5000};

// Walks the pack (again) and returns how many entries it holds; prints an
// error line when it cannot be read.
int qbx_rar_count(const char* pack);

// Forgets what the pack holds (a new search for packs replaces it).
void qbx_rar_forget(const char* pack);

// 1 when the pack holds an entry of that name.
int qbx_rar_exists(const char* pack, const char* name);

// Every entry name (as a game path) that contains both texts, in archive order.
std::vector<std::string> qbx_rar_listmatching(const char* pack, const char* folder_text,
                                              const char* extension_text);

// Prints " %s" for every entry name that begins with the prefix; returns how many.
int qbx_rar_printprefix(const char* pack, const char* prefix);

// Extracts the entry into the scratch file (through file_write). 1 on
// success; 0 when the pack does not hold it, it is larger than
// qbx_file_limit or it could not be unpacked whole (then an error line is
// printed and the scratch file is left empty).
int qbx_rar_extract(const char* pack, const char* name);

// Unpacks the entry into a new malloc'd block of *size bytes. Null when the
// pack does not hold it, it unpacks to more than `limit` bytes or it could not
// be unpacked whole (with an error line; with `too_large` given, an entry over
// the limit sets it instead of printing one).
unsigned char* qbx_rar_unpack(const char* pack, const char* name, int* size, uint64_t limit = qbx_file_limit,
                              bool* too_large = nullptr);

// The entry's unpacked size, -1 when the pack does not hold it.
int qbx_rar_entrysize(const char* pack, const char* name);
