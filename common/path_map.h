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

// fopen for reading through the mapping. Files are written only through
// file_write (common/file_write.h): a mode that writes ("w", "a", "+") gives
// null with errno = EROFS. Returns null (errno = EACCES) for a refused path,
// and (errno = EISDIR) for a folder, which opens as no file, as on Windows.
FILE* mox_fopen(const char* game_path, const char* mode);

// mox_fopen for reading ("rb") a regular file only: a device, a pipe or a
// socket gives null too, as a folder does.
FILE* mox_fopen_regular(const char* game_path);
