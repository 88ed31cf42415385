// Display modes of the first display. A full-screen mode set with
// ChangeDisplaySettingsA is used by pop-up windows, which then cover the screen.
#include "platform/win32/win32_state.h"

namespace {

DWORD bits_of(const SDL_DisplayMode& m) { return SDL_BYTESPERPIXEL(m.format) * 8; }

void fill(const SDL_DisplayMode& m, DEVMODEA* out) {
  *out = DEVMODEA{};
  out->dmSize = sizeof(DEVMODEA);
  out->dmSpecVersion = 0x0401;
  out->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
  out->dmBitsPerPel = bits_of(m);
  out->dmPelsWidth = static_cast<DWORD>(m.w);
  out->dmPelsHeight = static_cast<DWORD>(m.h);
  out->dmDisplayFrequency = static_cast<DWORD>(m.refresh_rate);
}

// The mode the display has for a request; fields left out of dmFields, and a
// refresh rate the display does not report, match anything.
bool find_mode(const DEVMODEA& want, SDL_DisplayMode& found) {
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    if ((want.dmFields & DM_PELSWIDTH) && static_cast<DWORD>(m.w) != want.dmPelsWidth) continue;
    if ((want.dmFields & DM_PELSHEIGHT) && static_cast<DWORD>(m.h) != want.dmPelsHeight) continue;
    if ((want.dmFields & DM_BITSPERPEL) && want.dmBitsPerPel && bits_of(m) != want.dmBitsPerPel) continue;
    if ((want.dmFields & DM_DISPLAYFREQUENCY) && want.dmDisplayFrequency > 1 && m.refresh_rate != 0 &&
        static_cast<DWORD>(m.refresh_rate) != want.dmDisplayFrequency)
      continue;
    found = m;
    return true;
  }
  return false;
}

void apply_to_popups(bool fullscreen) {
  for (HWND w : win32().windows) {
    if (!(w->style & WS_POPUP) || !w->sdl) continue;
    if (fullscreen) SDL_SetWindowDisplayMode(w->sdl, &win32().fullscreen_mode);
    SDL_SetWindowFullscreen(w->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
  }
}

}  // namespace

BOOL WINAPI EnumDisplaySettingsA(LPCSTR, DWORD mode_num, DEVMODEA* mode) {
  if (!mode || !win32_video_ready()) return FALSE;
  SDL_DisplayMode m;
  int result;
  if (mode_num == ENUM_CURRENT_SETTINGS)
    result = SDL_GetCurrentDisplayMode(0, &m);
  else if (mode_num == ENUM_REGISTRY_SETTINGS)
    result = SDL_GetDesktopDisplayMode(0, &m);
  else
    result = SDL_GetDisplayMode(0, static_cast<int>(mode_num), &m);
  if (result != 0) return FALSE;
  fill(m, mode);
  return TRUE;
}

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  if (!win32_video_ready()) return DISP_CHANGE_FAILED;
  if (!mode) {  // back to the desktop's own mode
    if (win32().fullscreen_mode_set) apply_to_popups(false);
    win32().fullscreen_mode_set = false;
    return DISP_CHANGE_SUCCESSFUL;
  }
  SDL_DisplayMode found;
  if (!find_mode(*mode, found)) return DISP_CHANGE_BADMODE;
  if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
  win32().fullscreen_mode = found;
  win32().fullscreen_mode_set = true;
  apply_to_popups(true);
  return DISP_CHANGE_SUCCESSFUL;
}
