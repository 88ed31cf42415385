#pragma once
// Reader of font description files ("mox23_font" first line, then the image,
// its sizes and the glyph spans of the 256 codes).
#include <cstddef>
#include <cstdint>

#include "common/file_read.h"
#include "engine/mox23.h"

// A font description is read whole. Its few hundred short lines take a few
// kilobytes; a larger file is refused on its length before it is read.
constexpr size_t kFontFileMaxBytes = size_t{1} << 20;

// Fills `font` from the description file at the game path. When `texture` is
// given, one new texture id is taken into texture_id once the file is read.
// Returns 1, or -1 when the file is missing, refused or its first word is
// not "mox23_font" (fields other than texture_id are then left as they
// were). `status` (when given) says how reading the file went.
int32_t read_font_file(font_record* font, const char* path, mox23_texture* texture,
                       file_read_status* status = nullptr);
