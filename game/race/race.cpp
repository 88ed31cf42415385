/*
 * Runs a race each frame from the shared race record. race_reset arms the countdown; race_proc
 * sends the start command to every world object once it passes zero, collects finishers once it
 * passes -2, and ends the race when the done time arrives. race_draw_hud reads the same record to
 * show the countdown or the running time. The player's finish writes the run into the string
 * settings as MM:SS:hh text and compares it with the stored record through that text form.
 */
#include "game/console/console_run.h"
#include "game/race/race.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/text_utils.h"
#include "console/preflist.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "game/console/say_lines.h"
#include "game/race/race_result.h"
#include "game/settings/settings.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"
#include "game/shared/gui_bindings.h"
#include "game/world/loaded_race.h"
#include "game/world/world_list.h"

race_t race;

namespace {

// How long each finish message stays on screen, and also the delay between the last finish and the
// end of the race.
constexpr int SAY_MS = 6500;
constexpr float LONGEST_TIME = 99 * 60 + 59.99f;

void set_string(string_setting index, const char* text) { setting_set_text(index, text); }

// Copies only the first two characters and writes no terminator; callers pass 0..99, which the
// clamps in race_time_to_text keep.
void two_digits(int value, char* out) {
  char digits[16];
  snprintf(digits, sizeof digits, "%02i", value);
  out[0] = digits[0];
  out[1] = digits[1];
}

// Penalty points of the player's run: 1 for every object that was hit, 2 more
// when it was also knocked over.
int penalty_points() {
  int penalty = 0;
  for (obj_world* o = world_root; o; o = o->next) {
    if (!o->getInt(ATTR_HIT)) continue;
    penalty += 1;
    if (o->getInt(ATTR_FALLEN)) penalty += 2;
  }
  return penalty;
}

void player_finished(float time) {
  char line[255];
  snprintf(line, sizeof line, "^3Be\xe9rkezt\xe9l a c\xe9lba %s id\xf6vel!", race_time_to_text(time));
  say(line, SAY_MS);
  set_string(STR_R_L_TIME, race_time_to_text(time));
  set_string(STR_R_L_NAME, setting_text(STR_PLAYER_NAME));
  set_string(STR_R_L_CAR, setting_text(STR_LASTCAR));
  char penalty[16];
  snprintf(penalty, sizeof penalty, "%i", penalty_points());
  set_string(STR_R_L_PENALTY, penalty);
  // Strictly lower wins, so a run equal to the record is not a new one. With the default record
  // 05:00:00 (300 s), a run of 01:15:50 sets a new record.
  const bool record =
      race_time_from_text(setting_text(STR_R_R_TIME)) > race_time_from_text(setting_text(STR_R_L_TIME));
  if (record) {
    say("^3REKORDOT D\xd6NT\xd6TT\xc9L!!!", SAY_MS);
    set_string(STR_R_R_NAME, setting_text(STR_R_L_NAME));
    set_string(STR_R_R_CAR, setting_text(STR_R_L_CAR));
    set_string(STR_R_R_TIME, setting_text(STR_R_L_TIME));
    set_string(STR_R_R_PENALTY, setting_text(STR_R_L_PENALTY));
  }
  // Called on every player finish, so the last run is always written, and the record only when it
  // was beaten.
  result_keep(record);
}

void start_race(uint32_t now) {
  // Only objects of the car type count, and collect_finishers ends the race once this many objects
  // have finished.
  race.racer_count = 0;
  for (obj_world* o = world_root; o; o = o->next) {
    o->command(CMD_START);
    if (o->getType() == OBJ_KDX_CAR) race.racer_count++;
  }
  race.start_tick = now;
  race.started = 1;
}

void collect_finishers(uint32_t now) {
  for (obj_world* o = world_root; o; o = o->next) {
    // race_has_finished keeps an object from being counted again on later frames.
    if (!o->getInt(ATTR_FINISHED) || race_has_finished(o)) continue;
    const float time = (now - race.start_tick) / 1000.0f;
    current_race.finishers.push_back({o, time});
    if (o == current_race.player_car) player_finished(time);
  }
  if (static_cast<int>(current_race.finishers.size()) == race.racer_count) {
    race.done = 1;
    race.end_tick = now + SAY_MS;
  }
}

void end_race() {
  race.active = 0;
  if (!screen.menu_active) restore_saved_cursor();
  console_run("/stoprace");
  if (gui.setmenulevel) gui.setmenulevel(MENU_LEVEL_RESULTS, -1);
}

void draw_centred(int font, float x, float y, const char* text) { engine->text->draw_text(font, x, y, text, 1); }

}  // namespace

void race_init() { race = race_t{}; }

void race_reset() {
  race.countdown = 5.0f;
  race.frame_step = 0;
  race.start_tick = 0;
  race.started = 0;
  race.done = 0;
  race.last_tick = game_now();
  current_race.finishers.clear();
  race.active = 1;
}

void race_proc() {
  if (!race.active) return;
  const uint32_t now = game_now();
  // The countdown keeps running down to -2 after the start, which keeps "Go!" on the HUD for about
  // two seconds; only after that are finishers collected.
  if (race.countdown >= -2.0f) {
    race.frame_step = (now - race.last_tick) / 1000.0f;
    race.last_tick = now;
    race.countdown -= race.frame_step;
    if (race.countdown < 0 && !race.started) start_race(now);
  } else if (!race.done) {
    collect_finishers(now);
  }
  // A race that became done this frame ends no sooner than 6.5 seconds on.
  if (race.done && now >= race.end_tick) end_race();
}

void race_draw_hud() {
  if (!race.active || !engine || !engine->text) return;
  char line[300];
  if (race.countdown > -2.0f) {
    if (race.countdown > 0) {
      // Rounds up for display: 4.3 seconds left shows "5...", and 0.2 shows "1...".
      snprintf(line, sizeof line, "%i...", static_cast<int>(race.countdown + 1));
      draw_centred(4, 512, 300, line);
    } else {
      draw_centred(4, 512, 300, "Go!");
    }
  } else if (race.started) {
    race.elapsed = (game_now() - race.start_tick) / 1000.0f;
    str_copy_pad(race_time_to_text(race.elapsed), race.time_text, sizeof race.time_text);
    // Drawn twice, first in colour 6 offset by (-2, +1) as a shadow, then in colour 4 on top.
    snprintf(line, sizeof line, "^6%s", race.time_text);
    draw_centred(2, 510, 51, line);
    snprintf(line, sizeof line, "^4%s", race.time_text);
    draw_centred(2, 512, 50, line);
  }
}

int race_has_finished(obj_world* object) {
  for (const race_finisher& f : current_race.finishers)
    if (f.object == object) return 1;
  return 0;
}

// Returns a static buffer that the next call overwrites. For example, 75.5 gives 1 minute, 15
// seconds and 50 hundredths, which is "01:15:50".
const char* race_time_to_text(float x) {
  static char text[9];
  // Two minute digits cannot hold more; a longer time is never a record.
  if (x > LONGEST_TIME) x = LONGEST_TIME;
  if (x < 0) x = 0;
  const int minutes = static_cast<int>(x / 60);
  const int seconds = static_cast<int>(x - minutes * 60);
  const int hundredths = static_cast<int>((x - static_cast<int>(x)) * 100);
  two_digits(minutes, text);
  text[2] = ':';
  two_digits(seconds, text + 3);
  text[5] = ':';
  two_digits(hundredths, text + 6);
  text[8] = '\0';
  return text;
}

// Reads two-digit fields at offsets 0, 3 and 6 whatever the separators are; null or short text
// reads as zeros. For example, "01:15:50" gives 60 + 15 + 0.50 = 75.5.
float race_time_from_text(const char* t) {
  char text[9] = {};
  strncpy(text, t ? t : "", 8);
  auto field = [&text](int at) {
    const char part[3] = {text[at], text[at + 1], '\0'};
    return atoi(part);
  };
  return field(0) * 60 + field(3) + field(6) * 0.01f;
}
