#pragma once
// The message box the layer draws itself, in a window of its own, for where
// the system's box cannot be shown: SDL's needs a dialog program or the X
// server's core fonts, which a plain desktop install may lack. Text comes
// from the built-in font (box_font/box_font.h), so the box needs nothing of
// the system but a window.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct box_button_spec {
  int id;             // IDOK, IDCANCEL, ...
  const char* label;  // plain ASCII
};

struct box_rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Where everything of a box stands.
struct box_layout {
  int width = 0, height = 0;
  std::vector<std::u32string> lines;  // the text, wrapped to the box
  int text_x = 0, text_y = 0;         // the first line's top left
  int strip_y = 0;                    // where the buttons' strip begins
  std::vector<box_rect> buttons;
};

// The box for a text in code page 1250 ("\n" breaks a line; a line too wide
// for the box wraps at its blanks) and its buttons, left to right.
box_layout box_lay_out(const char* text, const std::vector<box_button_spec>& buttons);

// The box's picture: width x height pixels, 0xAARRGGBB, rows top down; the
// button at `focus` wears the focus frame.
std::vector<uint32_t> box_draw(const box_layout& layout, const std::vector<box_button_spec>& buttons, int focus);

// Shows the box over `owner` (may be null) and waits for the player: Enter
// or Space takes the button with the focus (first the default), Tab and the
// arrow keys move the focus, a click takes a button, and Esc or the close box
// take `escape_id` when it is not 0. The id of the button taken; 0 when no
// window could be shown. Input meant for other windows is dropped meanwhile,
// as a modal box does; their other events wait until it closes.
int box_window_run(SDL_Window* owner, const char* caption_utf8, const char* text,
                   const std::vector<box_button_spec>& buttons, int default_id, int escape_id);
