#pragma once
// The one place where a game path becomes a path on this machine.
//
// Game data is written for Windows: "textures\Car.TGA" must find
// "textures/car.tga". Every file the system opens passes through here.
// Backslashes become slashes and each component is matched case-insensitively
// against what exists. Game paths stay inside the game tree: absolute paths,
// drive letters and ".." components are refused.
#include <cstddef>
#include <cstdio>
#include <string>

// Maps `game_path` below `root` (the working directory when root is null or
// empty). When `creating` is set, a last component that does not exist yet keeps
// the spelling it was given. Returns false (and leaves `out` empty) when the
// path is refused or too long.
bool map_path(const char* game_path, std::string& out, bool creating = false, const char* root = nullptr);

// Bounded C form: writes the mapped path into `out` (size `out_size`),
// returns 1 on success, 0 when refused or when it does not fit.
int map_path_to(const char* game_path, char* out, size_t out_size, int creating);

// Why the file at `real_path` (a path on this machine) is nothing a reader
// may open, in a few words for a message ("it is a FIFO, not a file"); null
// when it is a regular file or when nothing is there. Looked at without
// opening it, links followed: opening a FIFO or a device can wait for ever or
// act on the device. Every reader of game files checks this before it opens.
const char* special_file_refusal(const char* real_path);

// The same for a game path: also "the path leaves the game folder" for a path
// map_path refuses.
const char* game_file_refusal(const char* game_path);

// True when the game path names a regular file (links followed) that this
// process may read: looked up without opening it, for a reader that only
// asks whether a file is there.
bool game_file_readable(const char* game_path);

// fopen for reading through the mapping. Files are written only through
// file_write (common/file_write.h): a mode that writes ("w", "a", "+") gives
// null with errno = EROFS. Only a regular file opens: a refused path gives
// null with errno = EACCES, a folder errno = EISDIR, a FIFO, a socket or a
// device errno = ENODEV, each refused before it is opened. `why`, when given,
// says why in a few words when the result is null ("no such file", "it is a
// FIFO, not a file", "it is a link to a file that is not there", ...).
FILE* mox_fopen(const char* game_path, const char* mode, const char** why = nullptr);

// mox_fopen for reading ("rb").
FILE* mox_fopen_regular(const char* game_path);

// Why the game path does not open for reading, in the words of mox_fopen's
// `why`; null when it opens. For a message that names the file and the cause.
const char* file_open_refusal(const char* game_path);

// The game made, replaced or removed a name in `folder` (a path on this
// machine): what is kept of it is read again when next needed. Every writer
// of game files tells it (common/file_write.h).
void path_map_forget_folder(const char* folder);

// What the path layer has done since the process started: folders whose
// names were read from the disk and files opened for reading. A cost is
// checked by these counts, never by the clock.
struct path_map_counts {
  uint64_t folder_reads = 0;
  uint64_t file_opens = 0;
};
path_map_counts path_map_count();
