// WGL over SDL's OpenGL support. A pixel format number encodes the buffer
// sizes it stands for; SetPixelFormat recreates the SDL window with them,
// because an X11 window gets its visual when it is made.
#include <cstdio>
#include <cstring>

#include "platform/win32/win32_state.h"

namespace {

// The buffer sizes one pixel format number stands for. ChoosePixelFormat rounds a descriptor into
// one of these, and SetPixelFormat turns one back into SDL's GL attributes.
struct gl_format {
  int colour;  // 16 (5-6-5) or 24 (8-8-8)
  int alpha;   // 0 or 8
  int depth;   // 0, 16, 24 or 32
  int stencil; // 0 or 8
  bool double_buffer;
};

// A depth's index in this table is its two-bit code inside a format number: 24 bits is index 2.
constexpr int kDepths[] = {0, 16, 24, 32};

// A depth missing from kDepths keeps code 0 and so comes back from decode as no depth at all.
int encode(const gl_format& f) {
  int depth_code = 0;
  for (int i = 0; i < 4; ++i)
    if (kDepths[i] == f.depth) depth_code = i;
  // Bit 0 is double buffering, bit 1 alpha, bit 2 24-bit colour, bits 3-4 the depth index and bit
  // 5 stencil. Adding 1 keeps 0 free as the no-format value. Example: double-buffered 8-8-8 with
  // alpha, 24-bit depth and stencil gives 1|2|4|16|32 = 55, returned as 56.
  return 1 + ((f.double_buffer ? 1 : 0) | (f.alpha ? 2 : 0) | (f.colour == 24 ? 4 : 0) | (depth_code << 3) |
              (f.stencil ? 32 : 0));
}

bool decode(int format, gl_format& f) {
  // Six bits allow 64 combinations, so 1..64 are the only numbers encode can produce. Example 56:
  // bits 55 give double buffer, alpha 8, colour 24, depth kDepths[(55>>3)&3] = kDepths[2] = 24,
  // and stencil 8.
  if (format < 1 || format > 64) return false;
  const int bits = format - 1;
  f.double_buffer = bits & 1;
  f.alpha = (bits & 2) ? 8 : 0;
  f.colour = (bits & 4) ? 24 : 16;
  f.depth = kDepths[(bits >> 3) & 3];
  f.stencil = (bits & 32) ? 8 : 0;
  return true;
}

void set_attributes(const gl_format& f) {
  // 16-bit colour is 5-6-5, with the extra bit going to green.
  const int rb = f.colour == 24 ? 8 : 5, g = f.colour == 24 ? 8 : 6;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, rb);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, g);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, rb);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, f.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.stencil);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, f.double_buffer ? 1 : 0);
}

// A new SDL window like the old one, made with the current GL attributes.
SDL_Window* remake_window(HWND hwnd) {
  SDL_Window* old = hwnd->sdl;
  const Uint32 keep = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE;
  // The new window is always OpenGL and hidden, so the caller decides whether to show it. Its size
  // comes from the HWND's client size, not from the old SDL window.
  const Uint32 flags = (SDL_GetWindowFlags(old) & keep) | SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  int x = 0, y = 0;
  SDL_GetWindowPosition(old, &x, &y);
  SDL_Window* w = SDL_CreateWindow(SDL_GetWindowTitle(old), x, y, hwnd->width, hwnd->height, flags);
  // The display mode belongs to the SDL window, so a full-screen remake has to be given it again.
  if (w && (flags & SDL_WINDOW_FULLSCREEN) && win32().fullscreen_mode_set)
    SDL_SetWindowDisplayMode(w, &win32().fullscreen_mode);
  return w;
}

// The HGLRC last made current through wglMakeCurrent. It is a plain global, kept once for the
// process and not per thread.
HGLRC current_context = nullptr;

// Handed out by wglGetProcAddress. SDL reports success as 0.
BOOL WINAPI swap_interval_ext(int interval) { return SDL_GL_SetSwapInterval(interval) == 0 ? TRUE : FALSE; }
int WINAPI get_swap_interval_ext(void) { return SDL_GL_GetSwapInterval(); }

// A DC is accepted only while its owner is still in the window list.
bool valid_dc(HDC hdc) { return hdc && win32_is_window(hdc->owner); }

}  // namespace

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* pfd) {
  // Only RGBA formats are served, and a colour-index request gets 0.
  if (!valid_dc(hdc) || !pfd || pfd->iPixelType != PFD_TYPE_RGBA) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  gl_format f;
  // Colour up to 16 bits becomes 5-6-5 and anything more becomes 8-8-8. Alpha is granted only with
  // 24-bit colour. Depth rounds up to 16, 24 or 32, so 20 becomes 24 and anything over 32 becomes
  // 32.
  f.colour = pfd->cColorBits > 16 ? 24 : 16;
  f.alpha = (pfd->cAlphaBits > 0 && f.colour == 24) ? 8 : 0;
  f.depth = pfd->cDepthBits == 0 ? 0 : pfd->cDepthBits <= 16 ? 16 : pfd->cDepthBits <= 24 ? 24 : 32;
  f.stencil = pfd->cStencilBits > 0 ? 8 : 0;
  f.double_buffer = (pfd->dwFlags & PFD_DOUBLEBUFFER) != 0;
  return encode(f);
}

BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*) {
  gl_format f;
  if (!valid_dc(hdc) || !decode(format, f)) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  // A window's pixel format is set once.
  if (hdc->pixel_format) return hdc->pixel_format == format ? TRUE : FALSE;

  HWND hwnd = hdc->owner;
  SDL_Window* made = nullptr;
  // The closest format the display has: less depth when the asked one is missing.
  for (int depth = f.depth; !made; depth = depth == 32 ? 24 : depth == 24 ? 16 : 0) {
    gl_format tried = f;
    tried.depth = depth;
    set_attributes(tried);
    made = remake_window(hwnd);
    if (depth == 0) break;
  }
  if (!made) {
    std::fprintf(stderr, "Win32: SetPixelFormat: %s\n", SDL_GetError());
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  // The handle is switched before the old window is destroyed, so hwnd->sdl never names a
  // destroyed window. The window is shown again only if it was visible, because remake_window
  // makes it hidden.
  SDL_Window* old = hwnd->sdl;
  hwnd->sdl = made;
  if (hwnd->visible) SDL_ShowWindow(made);
  SDL_DestroyWindow(old);
  hdc->pixel_format = format;
  return TRUE;
}

int WINAPI GetPixelFormat(HDC hdc) { return valid_dc(hdc) ? hdc->pixel_format : 0; }

BOOL WINAPI SwapBuffers(HDC hdc) {
  if (!valid_dc(hdc)) return FALSE;
  SDL_GL_SwapWindow(hdc->owner->sdl);
  return TRUE;
}

HGLRC WINAPI wglCreateContext(HDC hdc) {
  if (!valid_dc(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // SDL makes a new context current; WGL does not.
  SDL_Window* previous_window = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GLContext context = SDL_GL_CreateContext(hdc->owner->sdl);
  if (!context) {
    std::fprintf(stderr, "Win32: wglCreateContext: %s\n", SDL_GetError());
    return nullptr;
  }
  // This restores the earlier pairing even when there was none, so creating a context leaves the
  // current one untouched.
  SDL_GL_MakeCurrent(previous_window, previous);
  HGLRC hglrc = new HGLRC__;
  hglrc->context = context;
  return hglrc;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc) {
  if (!hglrc) return FALSE;
  // A context still current is released before it is deleted, so current_context never refers to
  // freed memory.
  if (hglrc == current_context) {
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    current_context = nullptr;
  }
  SDL_GL_DeleteContext(hglrc->context);
  delete hglrc;
  return TRUE;
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc) {
  // A null context just releases the current one; hdc is not looked at.
  if (!hglrc) {
    if (current_context) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    current_context = nullptr;
    return TRUE;
  }
  // On failure, current_context keeps the context that was current before.
  if (!valid_dc(hdc) || SDL_GL_MakeCurrent(hdc->owner->sdl, hglrc->context) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  current_context = hglrc;
  return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void) { return current_context; }

PROC WINAPI wglGetProcAddress(LPCSTR name) {
  if (!name) return nullptr;
  // These two names are served here, ahead of the video check. Every other name goes to SDL's GL
  // loader once video has started.
  if (std::strcmp(name, "wglSwapIntervalEXT") == 0) return reinterpret_cast<PROC>(&swap_interval_ext);
  if (std::strcmp(name, "wglGetSwapIntervalEXT") == 0) return reinterpret_cast<PROC>(&get_swap_interval_ext);
  if (!win32_video_ready()) return nullptr;
  return reinterpret_cast<PROC>(SDL_GL_GetProcAddress(name));
}
