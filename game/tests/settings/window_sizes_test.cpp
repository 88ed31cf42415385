// What the game tells the player about a window its renderer cannot open:
// on the Settings page before saving, and after a start that failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/settings/window_sizes.h"

namespace {

using lines = std::vector<std::string>;

// An adapter's modes, as the engine lists them for Direct3D; OpenGL opens any
// window.
const renderer_windows kModes = {false,
                                 {{640, 480, 60}, {800, 600, 60}, {1024, 768, 60}, {1024, 768, 75}, {1280, 720, 60},
                                  {1280, 1024, 60}, {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}, {2560, 1440, 60}}};
const renderer_windows kAnySize = {true, {}};

TEST(WindowSizes, TheSettingsPageSaysWhatDirect3dCannotOpen) {
  const struct {
    const char* renderer;
    window_mode wanted;
    lines told;
  } cases[] = {
      {"OpenGL", {800, 640, 60}, {}},
      {"OpenGL_noshader", {333, 222, 60}, {}},  // told by the engine: any size
      {"DirectX9", {1024, 768, 75}, {}},
      {"directx9_noshader", {1280, 1024, 60}, {}},
      {"DirectX9",
       {800, 640, 60},
       {"^1DirectX9 cannot open 800 x 640 at 60 Hz: the game would not start.",
        "^7It opens 640 x 480, 800 x 600, 1024 x 768, 1280 x 720,", "^71280 x 1024, 1366 x 768, 1600 x 900, 1920 x 1080."}},
      {"DirectX9_noshader",
       {1024, 768, 50},
       {"^1DirectX9_noshader cannot open 1024 x 768 at 50 Hz: the game would not start.",
        "^7It opens no window at that rate here: choose OpenGL."}},
  };
  for (const auto& c : cases) {
    const renderer_windows& opens = renderer_is_direct3d(c.renderer) ? kModes : kAnySize;
    EXPECT_EQ(window_size_warning(c.renderer, c.wanted, opens), c.told) << c.renderer;
  }
}

TEST(WindowSizes, AFailedStartSaysHowToStartWithTheOtherRenderer) {
  EXPECT_EQ(start_failure_hint("DirectX9", {720, 560, 60}, kModes),
            "DirectX9 opens no window of 720 x 560 at 60 Hz here.\n"
            "To start with OpenGL, give it on the command line:\n"
            "    ./kordax_earlycut sets renderer OpenGL\n"
            "(scripts/run.sh sets renderer OpenGL from the source folder), then choose the renderer and\n"
            "the window on the Settings page and save them.\n");
  const std::string hint = start_failure_hint("OpenGL", {800, 600, 60}, kAnySize);
  EXPECT_EQ(hint.find("opens no window"), std::string::npos);
  EXPECT_NE(hint.find("./kordax_earlycut sets renderer DirectX9\n"), std::string::npos);
}

}  // namespace
