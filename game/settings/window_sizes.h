#pragma once
// The window sizes the renderers open, as the engine answers for them
// (Direct3D only a size and refresh rate its adapter lists as a mode,
// windowed or full screen; OpenGL any). The Settings page tells the player
// before saving when the chosen renderer cannot open the chosen window, a
// save refuses it, and a start that fails says how to start with another
// renderer.
#include <string>
#include <vector>

struct window_mode {
  int width, height, refresh;
};

// Whether a renderer name ("DirectX9", "directx9_noshader", ...) is one of
// the Direct3D renderers.
bool renderer_is_direct3d(const char* renderer);

// The display's size as it stands (the desktop); 0 x 0 when it cannot be
// told. A full-screen window may also take any of the display's modes.
window_mode display_size();
const std::vector<window_mode>& display_modes();

// Whether a window of that size shows whole on the display: within the
// display's size, or, full screen, one of its modes.
bool window_fits_display(window_mode wanted, bool fullscreen, window_mode display,
                         const std::vector<window_mode>& modes);

// What the Settings page tells when the window would not show whole on the
// display (its buttons would lie off the screen); nothing when it fits.
std::vector<std::string> display_size_warning(window_mode wanted, bool fullscreen, window_mode display,
                                              const std::vector<window_mode>& modes);

// The windows a renderer opens, as the engine answers for it: any size, or
// only the modes it lists.
struct renderer_windows {
  bool any_size = true;
  std::vector<window_mode> modes;
  bool opens(window_mode wanted) const;
};

// What the engine library says the named renderer opens, asked through the
// core once per renderer. A renderer the engine does not answer for (no
// engine library yet, a name it does not know) counts as opening any size:
// nothing is refused on a guess.
const renderer_windows& renderer_window_modes(const char* renderer);

// What to tell the player when the renderer cannot open a window of that
// size and refresh rate: why, then the sizes it opens nearest to the one
// asked for (lines of colour-coded text); nothing when it can.
std::vector<std::string> window_size_warning(const char* renderer, window_mode wanted, const renderer_windows& opens);

// Why settings that name this renderer and hold this window may not be
// saved: the renderer cannot open the window, so the next start would fail.
// "" when it opens it.
std::string window_setting_refusal(const char* renderer, window_mode wanted);

// The warnings for the renderer and window the settings hold, drawn on the
// Settings page while it is up.
void window_size_warning_draw(const char* renderer, window_mode wanted, bool fullscreen);

// The renderer a player whose renderer did not start can start with instead.
const char* other_renderer(const char* renderer);

// What a start that failed with this renderer prints after its message: the
// size it could not open, when that was why, and how to start with the other
// renderer from the command line.
std::string start_failure_hint(const char* renderer, window_mode wanted, const renderer_windows& opens);
