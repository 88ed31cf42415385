#include "game/menus/page_notice.h"

#include "engine/mox23.h"
#include "game/shared/game_state.h"
#include "game/shared/gui_bindings.h"

namespace {

struct notice {
  int level = -1;  // -1: none
  std::string text;
  bool failure = false;
  bool seen = false;  // its page has been on show
};
notice current;

// Where a page's notice stands: under the results' panel, in the middle;
// under the Race page's last race, from its left edge; on other pages under
// their Save settings button, to its right edge.
struct place {
  float x, y;
  int align;
};
place place_on(int level) {
  if (level == MENU_LEVEL_RESULTS) return {512, 604, 1};
  if (level == MENU_LEVEL_RACES) return {278, 604, 0};
  return {960, 672, 2};
}

int current_level() { return gui.getmenulevel ? gui.getmenulevel() : -1; }

}  // namespace

void page_notice_set(int level, const std::string& text, bool failure) { current = {level, text, failure, false}; }

void page_notice_on_shown_page(const std::string& text, bool failure) {
  if (screen.menu_active && gui.getmenulevel) page_notice_set(gui.getmenulevel(), text, failure);
}

std::string page_notice_shown() {
  return screen.menu_active && current.level >= 0 && current.level == current_level() ? current.text : "";
}

void page_notice_click() {
  if (!current.failure && current.seen) current = notice{};
}

void page_notice_draw() {
  if (current.level < 0 || !engine || !engine->text) return;
  if (current.level != current_level()) {
    if (current.seen) current = notice{};
    return;
  }
  current.seen = true;
  const place at = place_on(current.level);
  engine->text->draw_text(1, at.x, at.y, current.text.c_str(), at.align);
}
