// The prompts of the Controls page in the real game, read back from the
// screen with each renderer: clicking an action shows "press a key" over the
// page until a key is pressed, clicking the driver's name shows "type the
// text" until Enter, and a key that already has a job is refused with the
// reason in the prompt's place until the next click. Every click's press and
// release reach the game within one frame, as a quick click does while frames
// are slow.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/tests/support/backend_params.h"
#include "game/input/keys.h"
#include "game/menus/help_popups.h"
#include "game/menus/host_procs.h"
#include "game/settings/settings.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"

namespace {

using namespace running_game;

constexpr int kMainControlsX = 500, kMainControlsY = 364;
constexpr int kForwardKeyX = 300, kForwardKeyY = 189;
constexpr int kDriverNameX = 300, kDriverNameY = 450;
constexpr int kMenuLevelControls = 4;

// What the screen shows where a popup stands.
struct region_look {
  int orange = 0;  // the popup's frame
  int dark = 0;    // its fill
  int white = 0;   // its caption
  int red = 0;     // a refusal's first line
  int total = 0;
  std::vector<uint8_t> rgb;
};

region_look look_at(const helpdef& popup) {
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  const int x = static_cast<int>(popup.x * sx), y = static_cast<int>(popup.y * sy);
  const int w = static_cast<int>(popup.w * sx), h = static_cast<int>(popup.h * sy);
  const int height = static_cast<int>(engine->window->height);
  region_look look;
  look.rgb.resize(static_cast<size_t>(w) * h * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, height - y - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, look.rgb.data());
  for (size_t i = 0; i < look.rgb.size(); i += 3) {
    const int r = look.rgb[i], g = look.rgb[i + 1], b = look.rgb[i + 2];
    look.orange += r > 150 && r - g > 40 && g - b > 40;
    look.dark += r < 50 && g < 50 && b < 50;
    look.white += r > 170 && g > 170 && b > 170;
    look.red += r > 170 && g < 80 && b < 80;
    look.total++;
  }
  return look;
}

// Pixels that differ by more than a little between two looks at one place.
int changed(const region_look& a, const region_look& b) {
  int n = 0;
  for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3)
    n += std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 24;
  return n;
}

void report(const char* what, const region_look& l) {
  fprintf(stderr, "%s: orange %d, dark %d, white %d of %d\n", what, l.orange, l.dark, l.white, l.total);
}

// The popup's frame, a dark fill over most of it and its caption's letters.
bool shows_popup(const region_look& l) {
  return l.orange > l.total / 50 && l.dark > l.total / 2 && l.white > l.total / 200;
}

int prompts_show(const char* renderer) {
  const std::string tree = race_world::copy_game_tree("kordax_prompt");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!race_world::start_game(renderer)) return fail("start-up");
  quick_click_at(kMainControlsX, kMainControlsY);
  if (gui.getmenulevel() != kMenuLevelControls) return fail("a quick click did not open the controls");

  const struct {
    const char* what;
    int popup;
    int x, y;           // the item clicked
    uint8_t* capturing;
    int done_key;       // the key that ends the capture
  } prompts[] = {
      {"a key", HELP_KEY, kForwardKeyX, kForwardKeyY, &input.key_input.active, VK_ESCAPE},
      {"a text", HELP_TEXTINPUT, kDriverNameX, kDriverNameY, &input.text_input.active, VK_RETURN},
  };
  const int forward_key = action_key(ACTION_FORWARD);
  const std::string driver = setting_text(STR_PLAYER_NAME);
  for (const auto& p : prompts) {
    const helpdef& popup = help_popups[p.popup];
    if (popup.w <= 0 || popup.h <= 0) return fail("the popup has no size");
    pump();
    const region_look before = look_at(popup);
    report("before", before);
    quick_click_at(p.x, p.y);
    if (!*p.capturing) return fail("a quick click did not start the capture");
    const region_look during = look_at(popup);
    report(p.what, during);
    if (shows_popup(before)) return fail("a popup before the capture");
    if (!shows_popup(during)) return fail("no prompt while the capture runs");
    if (changed(before, during) < during.total / 2) return fail("the prompt does not cover its place");
    press(p.done_key);
    if (*p.capturing) return fail("the capture did not end");
    const region_look after = look_at(popup);
    report("after", after);
    if (changed(before, after) > after.total / 100) return fail("the prompt stayed after the capture");
  }
  if (action_key(ACTION_FORWARD) != forward_key || driver != setting_text(STR_PLAYER_NAME))
    return fail("Esc or Enter changed what they keep");

  // A key that already has a job is refused: the prompt says why and waits
  // for another key; Esc then ends it, and the page stays.
  const helpdef& key_popup = help_popups[HELP_KEY];
  const region_look page = look_at(key_popup);
  quick_click_at(kForwardKeyX, kForwardKeyY);
  press(action_key(ACTION_CAMERANEXT));
  const region_look refused = look_at(key_popup);
  report("refused", refused);
  if (action_key(ACTION_FORWARD) != forward_key) return fail("a key with a job was taken");
  if (!input.key_input.active) return fail("the prompt stopped waiting after a refusal");
  if (!shows_popup(refused) || refused.red < refused.total / 400 || refused.white < refused.total / 200)
    return fail("the page does not say why the key was refused");
  press(VK_ESCAPE);
  if (input.key_input.active) return fail("Esc did not end the prompt");
  if (gui.getmenulevel() != kMenuLevelControls) return fail("Esc on the prompt left the page");
  if (changed(page, look_at(key_popup)) > page.total / 100) return fail("the reason stayed after Esc");
  if (quit_clean() != 0) return 1;
  std::filesystem::remove_all(tree);
  return 0;
}

class Prompts : public ::testing::TestWithParam<backend> {};

TEST_P(Prompts, ShowOverTheControlsPageWhileCapturing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(prompts_show(GetParam().name)), ::testing::ExitedWithCode(0), "");
}

MOX_ON_EVERY_BACKEND(Prompts);

}  // namespace
