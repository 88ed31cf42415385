/*
 * Builds and runs a message box drawn without the system's help. box_lay_out turns code page 1250
 * text into wrapped lines of the built-in font and places a centred row of buttons under it.
 * box_draw paints that layout into a buffer of opaque 0xAARRGGBB pixels, and present copies the
 * buffer onto an SDL window's surface. box_window_run shows the window and feeds its events to a
 * box_run until a button's id is taken. Meanwhile it keeps other windows' non-input events, pushes
 * them back once the box is gone, and restores the click-through hint and the pointer's
 * visibility.
 */
#include "platform/win32/win32_box_window.h"

#include <algorithm>

#include "common/code_page.h"
#include "platform/win32/box_font/box_font.h"
#include "platform/win32/win32_state.h"

namespace {

// All sizes are in pixels.
constexpr int kMargin = 20;          // around the text
constexpr int kMaxTextWidth = 560;   // wider lines wrap
constexpr int kMinWidth = 300;
constexpr int kButtonHeight = 28, kButtonMinWidth = 88, kButtonPadding = 24, kButtonGap = 10;
constexpr int kStripPadding = 12;    // above and below the buttons
// Colours are 0xAARRGGBB with full alpha.
constexpr uint32_t kText = 0xFF000000, kPage = 0xFFFFFFFF, kStrip = 0xFFF0F0F0;
constexpr uint32_t kButtonFace = 0xFFE1E1E1, kButtonEdge = 0xFFADADAD, kFocusEdge = 0xFF0078D7;

// Sum of the glyphs' advances; no kerning or spacing is added.
int text_width(const std::u32string& text) {
  int width = 0;
  for (char32_t c : text) width += box_font_glyph(c).advance;
  return width;
}

// Each byte goes through unsigned char, so bytes above 0x7F do not sign-extend.
std::u32string from_ascii(const char* text) {
  std::u32string out;
  for (const char* c = text; *c; c++) out += static_cast<char32_t>(static_cast<unsigned char>(*c));
  return out;
}

// One paragraph (a line of the text) broken into lines no wider than `width`:
// at blanks where it can, inside a word too long for a line of its own.
void wrap(const std::u32string& paragraph, int width, std::vector<std::u32string>& lines) {
  std::u32string line;
  size_t i = 0;
  // With glyphs 10 wide and width 30, "ab cd" first holds "ab" (20). "ab cd" (50) is too wide, so
  // "ab" is pushed and "cd" starts the next line. Two blanks in a row give an empty word, so the
  // blank itself joins the line when it fits.
  while (i < paragraph.size()) {
    size_t word_end = paragraph.find(U' ', i);
    if (word_end == std::u32string::npos) word_end = paragraph.size();
    std::u32string word = paragraph.substr(i, word_end - i);
    const std::u32string joined = line.empty() ? word : line + U' ' + word;
    if (text_width(joined) <= width) {
      line = joined;
    } else {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      for (char32_t c : word) {  // a word wider than the box is cut where it must be
        if (!line.empty() && text_width(line + c) > width) {
          lines.push_back(line);
          line.clear();
        }
        line += c;
      }
    }
    // Skips the blank; after the last word this steps past the end and stops the loop.
    i = word_end + 1;
  }
  // The last line is always pushed, so an empty paragraph still takes one line's height.
  lines.push_back(line);
}

// Pixels are row-major, width times height of them.
struct picture {
  int width, height;
  std::vector<uint32_t> pixels;
  void fill(const box_rect& r, uint32_t colour) {
    // Both fill loops clip to the picture, so rectangles partly outside are safe to pass.
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, height); y++)
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, width); x++) pixels[y * width + x] = colour;
  }
  // A frame `thick` pixels wide inside the rectangle.
  void frame(const box_rect& r, int thick, uint32_t colour) {
    // The four strips overlap at the corners.
    fill({r.x, r.y, r.w, thick}, colour);
    fill({r.x, r.y + r.h - thick, r.w, thick}, colour);
    fill({r.x, r.y, thick, r.h}, colour);
    fill({r.x + r.w - thick, r.y, thick, r.h}, colour);
  }
  // Text over what is there, its top at y; the glyphs' coverage blends.
  void text(const std::u32string& line, int x, int y, uint32_t colour) {
    // Glyph tops are measured up from the baseline, so every line shares one baseline at the
    // font's ascent below y.
    const int baseline = y + kBoxFont.ascent;
    for (char32_t c : line) {
      const box_glyph& g = box_font_glyph(c);
      for (int gy = 0; gy < g.height; gy++)
        for (int gx = 0; gx < g.width; gx++) {
          const int px = x + g.left + gx, py = baseline - g.top + gy;
          if (px < 0 || py < 0 || px >= width || py >= height) continue;
          // The glyph's coverage byte is the blend weight: 0 leaves the pixel, 255 replaces it.
          blend(pixels[py * width + px], colour, kBoxFont.pixels[g.offset + gy * g.width + gx]);
        }
      x += g.advance;
    }
  }
  // Per channel, with rounding: under 255, over 0, alpha 128 gives (255*127 + 127) / 255 = 127.
  // The alpha channel of the result is always opaque.
  static void blend(uint32_t& under, uint32_t over, unsigned alpha) {
    uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
      const unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
      out |= ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    }
    under = out;
  }
};

}  // namespace

box_layout box_lay_out(const char* text, const std::vector<box_button_spec>& buttons) {
  box_layout layout;
  std::u32string paragraph;
  // The loop breaks only after wrapping at '\0', so the last paragraph is laid out too. Null or
  // empty text gives one empty line.
  for (const char* c = text ? text : "";; c++) {
    if (*c == '\n' || *c == '\0') {
      wrap(paragraph, kMaxTextWidth, layout.lines);
      paragraph.clear();
      if (*c == '\0') break;
    } else if (*c == '\t') {
      // A tab counts as one blank.
      paragraph += U' ';
    } else if (*c != '\r') {
      paragraph += cp1250_to_unicode(static_cast<unsigned char>(*c));
    }
  }
  int text_w = 0;
  for (const std::u32string& line : layout.lines) text_w = std::max(text_w, text_width(line));
  std::vector<int> widths;
  int buttons_w = 0;
  for (const box_button_spec& b : buttons) {
    // The label plus padding, but never under the minimum: a 30-pixel label gives 54, so 88.
    widths.push_back(std::max(kButtonMinWidth, text_width(from_ascii(b.label)) + kButtonPadding));
    // A gap is added before every button but the first: n buttons have n-1 gaps.
    buttons_w += widths.back() + (widths.size() > 1 ? kButtonGap : 0);
  }
  // Whichever is widest: the minimum, the text, or the button row, each with its margins.
  layout.width = std::max({kMinWidth, text_w + 2 * kMargin, buttons_w + 2 * kMargin});
  layout.text_x = kMargin;
  layout.text_y = kMargin;
  // A margin above and below the text; three lines of height h put the strip at 40 + 3h.
  layout.strip_y = kMargin * 2 + static_cast<int>(layout.lines.size()) * kBoxFont.line_height;
  layout.height = layout.strip_y + kStripPadding * 2 + kButtonHeight;
  // Width 300 with two 88-pixel buttons: the row is 186 wide, so it starts at 57.
  int x = (layout.width - buttons_w) / 2;  // the row stands in the middle
  for (int w : widths) {
    layout.buttons.push_back({x, layout.strip_y + kStripPadding, w, kButtonHeight});
    x += w + kButtonGap;
  }
  return layout;
}

std::vector<uint32_t> box_draw(const box_layout& layout, const std::vector<box_button_spec>& buttons, int focus) {
  // The product is taken in size_t so it cannot overflow int.
  picture p{layout.width, layout.height, std::vector<uint32_t>(static_cast<size_t>(layout.width) * layout.height, kPage)};
  int y = layout.text_y;
  for (const std::u32string& line : layout.lines) {
    p.text(line, layout.text_x, y, kText);
    y += kBoxFont.line_height;
  }
  // The strip is painted after the text, so its colour covers only the area below it.
  p.fill({0, layout.strip_y, layout.width, layout.height - layout.strip_y}, kStrip);
  for (size_t i = 0; i < layout.buttons.size() && i < buttons.size(); i++) {
    const box_rect& r = layout.buttons[i];
    p.fill(r, kButtonFace);
    // A focus of -1 or out of range gives every button the plain one-pixel edge.
    if (static_cast<int>(i) == focus) p.frame(r, 2, kFocusEdge);
    else p.frame(r, 1, kButtonEdge);
    const std::u32string label = from_ascii(buttons[i].label);
    // The label is centred with integer halves, so odd leftovers lean left and up.
    p.text(label, r.x + (r.w - text_width(label)) / 2, r.y + (r.h - kBoxFont.line_height) / 2, kText);
  }
  return p.pixels;
}

namespace {

// Returns false when the window has no surface or the copy or update fails.
bool present(SDL_Window* window, const box_layout& layout, const std::vector<box_button_spec>& buttons, int focus) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return false;
  std::vector<uint32_t> pixels = box_draw(layout, buttons, focus);
  // The surface only borrows the vector's memory, so it is freed before pixels goes out of scope.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), layout.width, layout.height, 32,
                                                           layout.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!source) return false;
  const bool drawn = SDL_BlitSurface(source, nullptr, target, nullptr) == 0 && SDL_UpdateWindowSurface(window) == 0;
  SDL_FreeSurface(source);
  return drawn;
}

// The window an event is meant for; 0 for events of no window.
Uint32 window_of(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
  }
}

// The kinds that box_window_run drops for other windows while the box is open.
bool is_input(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return true;
    default: return false;
  }
}

// The box's run: the events of its window, until a button is taken.
struct box_run {
  SDL_Window* window;
  // layout and buttons are references; a box_run must not outlive them.
  const box_layout& layout;
  const std::vector<box_button_spec>& buttons;
  int escape_id;
  int focus = 0;
  int held = -1;  // the button the mouse went down on
  // 0 means no answer yet; a button whose id is 0, or an escape_id of 0, leaves the loop waiting.
  int answer = 0;

  int count() const { return static_cast<int>(buttons.size()); }
  // Indexes layout.buttons by the count of specs, so the layout must come from the same buttons
  // list.
  int button_at(int x, int y) const {
    for (int i = 0; i < count(); i++)
      if (layout.buttons[i].contains(x, y)) return i;
    return -1;
  }
  void move_focus(int step) {
    // Adding count() keeps the sum non-negative: focus 0 of 3 stepped by -1 gives 2. The count is
    // never 0 here, since box_window_run refuses an empty list.
    focus = (focus + step + count()) % count();
    present(window, layout, buttons, focus);
  }
  void key(const SDL_KeyboardEvent& k) {
    switch (k.keysym.sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
      case SDLK_SPACE: answer = buttons[focus].id; break;
      case SDLK_ESCAPE: answer = escape_id; break;
      case SDLK_TAB: move_focus((k.keysym.mod & KMOD_SHIFT) ? -1 : 1); break;
      case SDLK_RIGHT:
      case SDLK_DOWN: move_focus(1); break;
      case SDLK_LEFT:
      case SDLK_UP: move_focus(-1); break;
      default: break;
    }
  }
  void event(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) {
      key(e.key);
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
      // A press records the button under the pointer, or -1; a release takes that button only if
      // it is still over it.
      held = button_at(e.button.x, e.button.y);
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
      if (held >= 0 && button_at(e.button.x, e.button.y) == held) answer = buttons[held].id;
      held = -1;
    } else if (e.type == SDL_WINDOWEVENT) {
      // Closing answers with escape_id; any other window event redraws the whole box.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) answer = escape_id;
      else present(window, layout, buttons, focus);  // shown, exposed, resized: drawn again
    }
  }
};

}  // namespace

int box_window_run(SDL_Window* owner, const char* caption_utf8, const char* text,
                   const std::vector<box_button_spec>& buttons, int default_id, int escape_id) {
  // A box without buttons, or without video, is never shown; the result is 0.
  if (buttons.empty() || !win32_video_ready()) return 0;
  const box_layout layout = box_lay_out(text, buttons);
  // Created hidden so the modal link is made before it appears.
  SDL_Window* window = SDL_CreateWindow(caption_utf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, layout.width,
                                        layout.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
  if (!window) return 0;
  if (owner) SDL_SetWindowModalFor(window, owner);
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  box_run run{window, layout, buttons, escape_id};
  // When several ids match, the last one wins; when none does, the first button keeps the focus.
  for (int i = 0; i < run.count(); i++)
    if (buttons[i].id == default_id) run.focus = i;
  // If the first drawing fails, the window is destroyed and 0 returned, before any hint or pointer
  // state is touched.
  if (!present(window, layout, buttons, run.focus)) {
    SDL_DestroyWindow(window);
    return 0;
  }
  // SDL drops a click that comes within a few milliseconds of the window
  // taking the focus; a box that has just opened under the pointer takes it.
  const char* clickthrough = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
  // The old value is copied, because SetHint may replace the string SDL returned.
  const std::string clickthrough_before = clickthrough ? clickthrough : "";
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The game hides the system's pointer and draws its own: the box needs it.
  const int pointer_shown = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_ENABLE);
  const Uint32 id = SDL_GetWindowID(window);
  std::vector<SDL_Event> kept;  // other windows' events, for after the box
  while (run.answer == 0) {
    SDL_Event e;
    // A timeout only loops again; the box waits until it has an answer.
    if (!SDL_WaitEventTimeout(&e, 500)) continue;
    // Input for other windows falls through both branches and is dropped.
    if (window_of(e) == id) run.event(e);
    else if (!is_input(e)) kept.push_back(e);
  }
  // A hint that was unset before is reset rather than set to an empty string.
  if (clickthrough) SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, clickthrough_before.c_str());
  else SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
  SDL_ShowCursor(pointer_shown);
  SDL_DestroyWindow(window);
  // Kept events go back in the order they arrived, after the box window is gone.
  for (SDL_Event& e : kept) SDL_PushEvent(&e);
  return run.answer;
}
