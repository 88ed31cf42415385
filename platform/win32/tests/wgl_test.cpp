/*
 * Tests the layer's WGL functions on a test_window. Each test chooses and sets a pixel format,
 * creates a context and makes it current. It checks that GL reports enough alpha and depth bits
 * and double buffering, clears the back buffer and reads a pixel back. Further tests cover
 * extension entry points and the refusal of bad formats.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "win32_test_window.h"

namespace {

// Asks for a double-buffered RGBA format that can draw to a window through OpenGL, with the given
// colour, alpha and depth bits.
PIXELFORMATDESCRIPTOR descriptor(BYTE colour, BYTE alpha, BYTE depth) {
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = colour;
  pfd.cAlphaBits = alpha;
  pfd.cDepthBits = depth;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// The bits requested, and the least alpha and depth bits GL must then report.
struct format_case {
  BYTE colour, alpha, depth;
  GLint min_alpha, min_depth;
};

class WglFormat : public ::testing::TestWithParam<format_case> {};

// The back-ends' two formats: 8 alpha bits with a 24-bit depth buffer, and no
// alpha with a 32-bit one (the closest the display has is taken).
TEST_P(WglFormat, ContextClearsToAKnownColour) {
  const format_case fc = GetParam();
  test_window w(WS_OVERLAPPEDWINDOW, 64, 48);
  HDC dc = GetDC(w.hwnd());
  ASSERT_NE(dc, nullptr);
  PIXELFORMATDESCRIPTOR pfd = descriptor(fc.colour, fc.alpha, fc.depth);
  int format = ChoosePixelFormat(dc, &pfd);
  ASSERT_NE(format, 0);
  ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
  EXPECT_EQ(GetPixelFormat(dc), format);

  HGLRC rc = wglCreateContext(dc);
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), nullptr);  // creating does not make it current
  ASSERT_TRUE(wglMakeCurrent(dc, rc));
  EXPECT_EQ(wglGetCurrentContext(), rc);

  GLint alpha = -1, depth = -1;
  GLboolean doubled = GL_FALSE;
  glGetIntegerv(GL_ALPHA_BITS, &alpha);
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
  EXPECT_GE(alpha, fc.min_alpha);
  EXPECT_GE(depth, fc.min_depth);
  EXPECT_TRUE(doubled);

  glViewport(0, 0, 64, 48);
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();
  unsigned char px[4] = {};
  glReadBuffer(GL_BACK);
  // Reads the centre pixel of the back buffer before SwapBuffers. 0.2, 0.4 and 0.6 of 255 are 51,
  // 102 and 153, and each may be off by up to 2.
  glReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_NEAR(px[0], 51, 2);
  EXPECT_NEAR(px[1], 102, 2);
  EXPECT_NEAR(px[2], 153, 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(SwapBuffers(dc));

  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_TRUE(wglDeleteContext(rc));
}

// The second case asks for 32 depth bits but accepts 24, the closest the display may have. The
// third case asks for 16-bit colour and 16-bit depth.
INSTANTIATE_TEST_SUITE_P(BackEndFormats, WglFormat,
                         ::testing::Values(format_case{32, 8, 24, 8, 24}, format_case{32, 0, 32, 0, 24},
                                           format_case{16, 0, 16, 0, 16}));

TEST(Win32Wgl, ExtensionEntryPoints) {
  test_window w(WS_OVERLAPPEDWINDOW, 32, 32);
  HDC dc = GetDC(w.hwnd());
  PIXELFORMATDESCRIPTOR pfd = descriptor(32, 8, 24);
  ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
  HGLRC rc = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, rc));

  typedef BOOL(WINAPI * swap_interval_proc)(int);
  auto swap_interval = reinterpret_cast<swap_interval_proc>(wglGetProcAddress("wglSwapIntervalEXT"));
  ASSERT_NE(swap_interval, nullptr);
  swap_interval(0);  // may be refused on a virtual screen; must not fail hard
  EXPECT_NE(wglGetProcAddress("glCompressedTexImage2DARB"), nullptr);
  // A null name yields null rather than failing.
  EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);

  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
}

TEST(Win32Wgl, BadFormatsAreRefused) {
  test_window w(WS_OVERLAPPEDWINDOW, 32, 32);
  HDC dc = GetDC(w.hwnd());
  PIXELFORMATDESCRIPTOR pfd = descriptor(32, 8, 24);
  pfd.iPixelType = PFD_TYPE_COLORINDEX;
  EXPECT_EQ(ChoosePixelFormat(dc, &pfd), 0);
  // A null device context is refused.
  EXPECT_EQ(ChoosePixelFormat(nullptr, &pfd), 0);
  EXPECT_FALSE(SetPixelFormat(dc, 0, &pfd));
  // Format 0 and an index beyond the available formats are refused.
  EXPECT_FALSE(SetPixelFormat(dc, 9999, &pfd));

  pfd = descriptor(32, 8, 24);
  int format = ChoosePixelFormat(dc, &pfd);
  ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
  PIXELFORMATDESCRIPTOR other = descriptor(16, 0, 16);
  EXPECT_FALSE(SetPixelFormat(dc, ChoosePixelFormat(dc, &other), &other));  // set once per window
}

}  // namespace
