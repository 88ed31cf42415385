#pragma once
// The names each folder holds, read from the disk once and kept, so that a
// game path is resolved, and a missing name known, without reading the
// folder again. It lives in a shared library of its own (libmox_paths.so),
// so that every library of the game resolves paths through the one index;
// the shared utilities are copied into each library and could not hold it. A kept listing is used only while the folder is the one it
// was read from and has not changed since: every use compares the folder's
// identity and modification time with the listing's, and a listing read
// while its folder was still changing is read again next time. The game's
// own writes drop the listing of the folder they change.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"

// What a folder's entry is, as the listing tells it (a link is not followed).
enum class entry_kind : unsigned char { missing, file, folder, link, other, unknown };

// Looks `name` up in `folder` (a path on this machine; "" is the working
// folder). The entry of that exact name when there is one, otherwise the
// one equal to it ignoring case that sorts first, so the choice never
// depends on the order the file system lists names in; `kind` missing when
// none matches. False when the folder cannot be listed (it is not there, is
// no folder or may not be read).
extern "C" {
MOX_EXPORT bool path_index_find(const std::string& folder, std::string_view name, std::string& found,
                                entry_kind& kind);

// The game made, replaced or removed a name in `folder` (a path on this
// machine): its listing is read anew when next needed.
MOX_EXPORT void path_index_forget(const char* folder);

// Listings read from the disk since the process started.
MOX_EXPORT uint64_t path_index_folder_reads();

// Game files opened for reading since the process started: the path layer
// of every library counts each open here.
MOX_EXPORT void path_index_count_open();
MOX_EXPORT uint64_t path_index_file_opens();
}
