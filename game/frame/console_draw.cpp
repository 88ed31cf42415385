/*
 * Draws the drop-down console over the frame. It clamps the scroll position and draws the
 * background quad when its texture was loaded. It then draws 26 log lines from the scroll
 * position, the version lines and a reminder at the right, and the input line at the bottom with
 * an underscore cursor while the core's blink procedure returns 1.
 */
#include "game/frame/console_draw.h"

#include <cstdio>

#include "core/core_mox2.h"
#include "engine/mox23.h"
#include "game/input/console_input.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/shared/game_state.h"

void con_draw(int scroll) {
  if (!engine) return;
  if (scroll < 0) scroll = 0;
  if (scroll > CONSOLE_SCROLL_END) scroll = CONSOLE_SCROLL_END;
  engine->texture->set_texturing(1);
  // The background is texture slot 4 of the texture list, when it was loaded.
  if (game.console_quad && game.menu_texture_count > 4)
    engine->sprite->draw_quad(game.console_quad, game.menu_textures, 4);
  // The rows fall at y 4 to 454, 18 apart, which leaves the input line at 472 below them;
  // con_log_line returns "" past the log's end.
  for (int i = 0; i < 26; i++) engine->text->draw_text(0, 10, i * 18 + 4, con_log_line(scroll + i), 0);
  char line[96];
  snprintf(line, sizeof line, "game: v%s", "0.0.0.1");
  engine->text->draw_text(0, 1000, 20, line, 2);
  snprintf(line, sizeof line, "core: %X", core ? core->getVersion() : 0u);
  engine->text->draw_text(0, 1000, 40, line, 2);
  snprintf(line, sizeof line, "engine: %X", core ? core->getEngineVersion() : 0u);
  engine->text->draw_text(0, 1000, 60, line, 2);
  // The ways out, which nothing else on the screen tells.
  engine->text->draw_text(0, 1000, 80, "^3Esc or Tab closes the console", 2);
  // When the core gives no blink procedure, the cursor is never shown.
  const bool cursor_on = corep.blink_get && corep.blink_get() == 1;
  snprintf(line, sizeof line, cursor_on ? "]%s_" : "]%s", con_input_line());
  engine->text->draw_text(0, 10, 472, line, 0);
}
