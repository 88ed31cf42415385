// Message boxes. With MOX_NONINTERACTIVE=1 (tests, CI) nothing is shown:
// caption and text go to standard error and the default button is the answer.
// Otherwise SDL's box shows it, or, where that cannot (no dialog program, no
// core fonts on the X server), a box the layer draws in a window of its own.
// Only without any display do caption and text go to standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/code_page.h"
#include "platform/win32/win32_box_window.h"
#include "platform/win32/win32_state.h"

namespace {

bool non_interactive() {
  const char* v = std::getenv("MOX_NONINTERACTIVE");
  return v && std::strcmp(v, "1") == 0;
}

struct box_buttons {
  int ids[3];
  const char* labels[3];
  int count;
};

box_buttons buttons_for(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL:
      return {{IDOK, IDCANCEL}, {"OK", "Cancel"}, 2};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}, 3};
    case MB_YESNOCANCEL:
      return {{IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}, 3};
    case MB_YESNO:
      return {{IDYES, IDNO}, {"Yes", "No"}, 2};
    case MB_RETRYCANCEL:
      return {{IDRETRY, IDCANCEL}, {"Retry", "Cancel"}, 2};
    default:
      return {{IDOK}, {"OK"}, 1};
  }
}

int default_button(const box_buttons& b, UINT type) {
  int index = static_cast<int>((type >> 8) & 0xF);
  return b.ids[index < b.count ? index : 0];
}

// What Esc answers: Cancel where the box has it, OK in a box of OK alone,
// nothing (0) otherwise.
int escape_button(const box_buttons& b) {
  for (int i = 0; i < b.count; ++i)
    if (b.ids[i] == IDCANCEL) return IDCANCEL;
  return b.count == 1 && b.ids[0] == IDOK ? IDOK : 0;
}

int own_box(HWND owner, const std::string& caption, const char* text, const box_buttons& b, int def) {
  std::vector<box_button_spec> buttons;
  for (int i = 0; i < b.count; ++i) buttons.push_back({b.ids[i], b.labels[i]});
  return box_window_run(win32_is_window(owner) ? owner->sdl : nullptr, caption.c_str(), text ? text : "", buttons,
                        def, escape_button(b));
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string utf8_text = cp1250_to_utf8(text ? text : "");
  const std::string utf8_caption = cp1250_to_utf8(caption ? caption : "Error");
  const box_buttons b = buttons_for(type);

  if (non_interactive()) {
    std::fprintf(stderr, "[%s] %s\n", utf8_caption.c_str(), utf8_text.c_str());
    std::fflush(stderr);
    return default_button(b, type);
  }

  SDL_MessageBoxButtonData buttons[3] = {};
  for (int i = 0; i < b.count; ++i) {
    buttons[i].buttonid = b.ids[i];
    buttons[i].text = b.labels[i];
  }
  const int def = default_button(b, type);
  for (int i = 0; i < b.count; ++i)
    if (b.ids[i] == def) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;

  SDL_MessageBoxData data = {};
  switch (type & 0xF0) {
    case MB_ICONHAND:
      data.flags = SDL_MESSAGEBOX_ERROR;
      break;
    case MB_ICONEXCLAMATION:
      data.flags = SDL_MESSAGEBOX_WARNING;
      break;
    default:
      data.flags = SDL_MESSAGEBOX_INFORMATION;
      break;
  }
  data.window = win32_is_window(owner) ? owner->sdl : nullptr;
  data.title = utf8_caption.c_str();
  data.message = utf8_text.c_str();
  data.numbuttons = b.count;
  data.buttons = buttons;
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) == 0 && pressed > 0) return pressed;
  pressed = own_box(owner, utf8_caption, text, b, def);
  if (pressed > 0) return pressed;
  // No display to show it on: the text must not be lost.
  std::fprintf(stderr, "[%s] %s\n", utf8_caption.c_str(), utf8_text.c_str());
  return def;
}
