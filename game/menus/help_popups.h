#pragma once
// Help popups: a framed caption over the menus while a key or a text is being
// entered and while a file loads.
#include <cstdint>

class mox23_quad;
class game_packfile;

constexpr int HELP_POPUPS = 3;
enum { HELP_KEY, HELP_TEXTINPUT, HELP_LOADFILE };

struct helpdef {
  char caption[255] = {};
  int32_t font = 0;
  int32_t back = 0;  // menu texture slot of the background; negative for none
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t align = 0;
  mox23_quad* quad = nullptr;
};

extern helpdef help_popups[HELP_POPUPS];

// 0, 1 or 2 for "help_key", "help_textinput", "help_loadfile" (any case) or
// the index as a number; -1 for anything else.
int helpdef_index(const char* name);

// Reads the block after a "helpDef" line up to its "}" line (or the end).
// `popup` outside 0 to 2 reads the block and keeps nothing.
void helpdef_parse(int popup, game_packfile& reader);

// Draws a popup; the caption's one "%s" takes the argument (text of the
// argument only, never a format of its own).
void helpdef_draw(int popup, const char* argument);

// Draws a popup's frame with a caption of the game's own in place of its
// own caption.
void helpdef_draw_caption(int popup, const char* caption);

// The caption with its first "%s" replaced by the argument; any other "%"
// stays as it is.
void helpdef_fill(const char* caption, const char* argument, char* out, int out_size);
