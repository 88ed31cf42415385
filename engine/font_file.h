#pragma once
// Reader of font description files ("mox23_font" first line, then the image,
// its sizes and the glyph spans of the 256 codes).
#include <cstdint>

#include "engine/mox23.h"

// Fills `font` from the description file at the game path. When `texture` is
// given, one new texture id is taken into texture_id once the file is open.
// Returns 1, or -1 when the file is missing or its first word is not
// "mox23_font" (fields other than texture_id are then left as they were).
int32_t read_font_file(font_record* font, const char* path, mox23_texture* texture);
