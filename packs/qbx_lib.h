#pragma once
// The pack library (qbx_lib.so): game files read from disk or from RAR packs.
//
// The library exports three functions; its twenty procedures are reached by
// name through qbx_getProcAddress and cast to the procedure types below.
// Every file procedure takes the caller's qbx_packlist, filled by qbx_init.
//
// Start-up order the library expects: qbx_setConsoleadd, qbx_setTemp,
// qbx_setpass, then qbx_clearlist on a new list, its extension and folder set,
// and qbx_init on it.
#include <cstdint>

#include "common/export.h"
#include "common/file_read.h"
#include "common/output.h"

// Version word reported by qbx_getVersion (file version 1.1.7.2).
constexpr uint32_t qbx_version = 0xBAFD1172u;

// qbx_file::state values.
constexpr int qbx_state_open = 267;
constexpr int qbx_state_closed = 255;

// A file held in memory: made by qbx_fopen, released only by qbx_fclose.
struct qbx_file {
  int state;            // qbx_state_open, or qbx_state_closed when not found
  unsigned char* data;  // the whole file, null when not found
  int pos;              // read position
  int size;             // bytes in data
};

// One pack found by qbx_init.
struct qbx_pack {
  char path[256];  // folder and file name, zero-filled
  int numEntries;  // entries counted when the pack was found
};

// The list of packs: allocated by the caller, filled by the library.
struct qbx_packlist {
  qbx_pack* packs;        // packs in search order (malloc'd by qbx_init)
  int numPacks;
  int state;              // -2 after qbx_clearlist, -1 after a completed search
  const char* extension;  // pack extension without the dot, e.g. "qbx"
  const char* folder;     // folder with its trailing backslash, e.g. "base\"
};

// Size of one name slot of a file_listing.
constexpr int qbx_listing_slot = 255;

// Names of one folder and extension, filled by qbx_listingfiles.
struct file_listing {
  char* names;            // count slots of qbx_listing_slot bytes (malloc'd; the caller frees)
  int count;
  const char* extension;  // extension to list, without the dot
  const char* folder;     // folder part to list, with its trailing backslash
};

// qbx_listingfiles flags: the low byte asks for files on disk, the second
// byte for files in packs.
constexpr int qbx_list_disk = 0x010F;
constexpr int qbx_list_packs = 0x0F01;
constexpr int qbx_list_both = 0x0F0F;

// What qbx_getProcAddress returns; cast to one of the types below.
typedef void (*qbx_proc)();

// The twenty procedures, in name-table order.
typedef void (*qbx_setTemp_proc)(const char* scratch_file, const char* dest_folder);
typedef void (*qbx_setConsoleadd_proc)(mox_output_proc output);
typedef void (*qbx_init_proc)(qbx_packlist* list);
typedef qbx_packlist* (*qbx_clearlist_proc)(qbx_packlist* list);
typedef int (*qbx_getfiles_proc)(qbx_packlist* list, int pack);
typedef void (*qbx_listfiles_proc)(qbx_packlist* list, int pack);
typedef int (*qbx_existsfile_proc)(const char* name, qbx_packlist* list);
typedef void (*qbx_extractfile_proc)(const char* name, qbx_packlist* list);
typedef const char* (*qbx_getfilename_proc)(const char* name, qbx_packlist* list);
typedef int (*qbx_getfilesize_proc)(const char* name, qbx_packlist* list);
typedef void (*qbx_setpass_proc)(const char* password);
typedef void (*qbx_listingfiles_proc)(int flags, file_listing* rec, qbx_packlist* list);
typedef qbx_file* (*qbx_fopen_proc)(const char* name, qbx_packlist* list);
typedef void (*qbx_fclose_proc)(qbx_file* f);
typedef void (*qbx_fseek_proc)(qbx_file* f, int offset, int whence);
typedef int (*qbx_ftell_proc)(qbx_file* f);
typedef int (*qbx_fsize_proc)(qbx_file* f);
typedef char (*qbx_freadch_proc)(qbx_file* f);
typedef char* (*qbx_freadln_proc)(qbx_file* f);
typedef void (*qbx_dirfiles_proc)(qbx_packlist* list, const char* prefix);

// The three exports.
typedef uint32_t (*qbx_getVersion_proc)();
typedef qbx_proc (*qbx_getProcAddress_proc)(const char* name);
typedef char* (*qbx_getProcList_proc)(const char* separator);

// Beside the name table, for the core, which links the library: a game file
// read whole, as qbx_fopen reads it, into a new malloc'd block of *size bytes
// (the caller frees it), with the caller's limits, for a reader that takes
// longer files than qbx_fopen does (qbx_fopen takes disk files of up to
// 256 MiB and pack entries of up to 64 MiB). A file longer than its limit (a
// disk file by its length, an entry by its header) is refused before it is
// read. Null when it is not read; `why` says what came of it. Given `why`,
// the library leaves the telling to the caller, but for a pack entry that
// could not be unpacked (its line says what the pack did).
MOX_EXPORT unsigned char* qbx_read_sized(const char* name, qbx_packlist* list, uint64_t disk_limit,
                                         uint64_t pack_limit, int* size, file_read_status* why);

extern "C" {
MOX_EXPORT uint32_t qbx_getVersion();
MOX_EXPORT qbx_proc qbx_getProcAddress(const char* name);
MOX_EXPORT char* qbx_getProcList(const char* separator);
MOX_EXPORT uint32_t _qbx_getVersion();
MOX_EXPORT qbx_proc _qbx_getProcAddress(const char* name);
MOX_EXPORT char* _qbx_getProcList(const char* separator);
}
