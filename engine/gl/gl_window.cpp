/*
 * Sets up the Win32 window, pixel format and OpenGL context of both OpenGL back-ends;
 * fixed_function_ picks the variant. init needs the window handle, and set_pixel_format must
 * succeed before the context is created and made current. Then resize sets the viewport and
 * projection and updates the sprite scale. The fixed-function variant keeps its projection on
 * OpenGL's stack and the other keeps it in its projection field; get_projection reads whichever
 * applies.
 */
#include "engine/gl/gl_window.h"

#include <cstring>

#include "engine/gl/gl_headers.h"
#include "engine/engine_window.h"
#include "engine/matrix_math.h"

HWND gl_window::create_window() {
  // Each variant registers its window under its own name.
  return create_engine_window(*this, fixed_function_ ? "mox23_gl_ns_window" : "mox23_gl_window");
}

bool gl_window::set_pixel_format() {
  // The API type is recorded even when no pixel format is found.
  engine->api_type = API_OPENGL;
  std::memset(&pfd, 0, sizeof pfd);
  pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  // Only the low byte of bpp is used.
  pfd.cColorBits = BYTE(bpp & 0xFF);
  pfd.cAlphaBits = fixed_function_ ? 0 : 8;
  // ChoosePixelFormat returns the closest format it has, so the depth and alpha asked for here may
  // not be granted.
  pfd.cDepthBits = fixed_function_ ? 32 : 24;
  pfd.iLayerType = PFD_MAIN_PLANE;
  pixel_format = ChoosePixelFormat(hdc, &pfd);
  if (pixel_format == 0) return false;
  return SetPixelFormat(hdc, pixel_format, &pfd) != FALSE;
}

int32_t gl_window::set_display_mode() {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  // Starting from the current mode keeps every field not named in dmFields. Returns 1 only when
  // the fullscreen change succeeds.
  if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = DWORD(bpp);
  mode.dmDisplayFrequency = DWORD(refresh);
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL ? 1 : 0;
}

int32_t gl_window::init() {
  aspect = window_aspect(*this);
  hdc = GetDC(hwnd);
  if (!set_pixel_format()) return 0;
  // Without a current context nothing can be drawn: report it as a failure.
  hglrc = wglCreateContext(hdc);
  if (!hglrc) {
    engine->log("^1Error:^7 OpenGL: the rendering context cannot be created");
    return 0;
  }
  if (!wglMakeCurrent(hdc, hglrc)) {
    engine->log("^1Error:^7 OpenGL: the rendering context cannot be made current");
    return 0;
  }
  glClearColor(0, 0, 0, 1);
  // resize issues OpenGL calls, so it must run after the context is current.
  resize();
  if (fixed_function_) glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, GL_NICEST);
  if (fixed_function_) {
    const GLfloat ambient[] = {0, 0, 0, 1}, diffuse[] = {0.5f, 0.5f, 0.5f, 1},
                  position[] = {0, 1, 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.1f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.25f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 2.5f);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
  }
  // Only a vsync of 1 waits for the vertical refresh; any other value gives 0.
  const int interval = vsync == 1 ? 1 : 0;
  auto swap_interval =
      reinterpret_cast<swap_interval_proc>(wglGetProcAddress("wglSwapIntervalEXT"));
  // A failed or missing swap interval is only logged, and init still succeeds.
  if (!swap_interval || !swap_interval(interval))
    engine->log("Failed to set SwapInterval param to %i", interval);
  return 1;
}

void gl_window::resize() {
  aspect = window_aspect(*this);
  // While the render is not yet created, the field of view is 45 degrees.
  const float fov = engine->render ? engine->render->get_fov() : 45.0f;
  if (fixed_function_) {
    glViewport(0, 0, GLsizei(width), GLsizei(height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, aspect, znear, zfar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  } else {
    // The field of view is in degrees, as gluPerspective takes it, so it is turned into radians
    // here.
    projection = matrix_perspective_fov_rh(fov * kDegToRad, aspect, znear, zfar);
    glViewport(0, 0, GLsizei(width), GLsizei(height));
  }
  GetClientRect(hwnd, &client_rect);
  update_sprite_scale(*this, engine->sprite);
}

float* gl_window::get_projection(float* out) {
  // A null pointer is returned as it came.
  if (!out) return out;
  if (fixed_function_)
    glGetFloatv(GL_PROJECTION_MATRIX, out);
  else
    std::memcpy(out, projection.m, sizeof projection.m);
  return out;
}
