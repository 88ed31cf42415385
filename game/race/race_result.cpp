#include "game/race/race_result.h"

#include <string>
#include <vector>

#include "game/menus/page_notice.h"
#include "game/settings/settings.h"
#include "game/shared/console_log.h"
#include "game/shared/gui_bindings.h"
#include "game/shared/messages.h"

namespace {

constexpr string_setting kLastRun[] = {STR_R_L_NAME, STR_R_L_CAR, STR_R_L_TIME, STR_R_L_PENALTY};
constexpr string_setting kRecord[] = {STR_R_R_NAME, STR_R_R_CAR, STR_R_R_TIME, STR_R_R_PENALTY};

// The string settings of results not yet written, in the order they are
// written: the record's before the last run's.
bool owed[STRING_SETTING_COUNT] = {};

void owe(const string_setting (&settings)[4]) {
  for (string_setting s : settings) owed[s] = true;
}

// Writes what is owed; false, with the reason, when it could not.
bool write_owed(std::string& why) {
  std::vector<string_setting> which;
  for (int i = 0; i < STRING_SETTING_COUNT; i++)
    if (owed[i]) which.push_back(static_cast<string_setting>(i));
  if (which.empty() || !config_save_strings(CONFIG_FILE, which, &why)) return which.empty();
  result_written_with_config();
  return true;
}

}  // namespace

void result_keep(bool new_record) {
  if (new_record) owe(kRecord);
  owe(kLastRun);
  std::string why;
  if (write_owed(why)) return;
  con_printf("^1The race result could not be saved into %s: %s", CONFIG_FILE, why.c_str());
  // Told on the results page, beside the time, penalty and record it shows.
  page_notice_set(MENU_LEVEL_RESULTS,
                  "^1Result not saved: " + std::string(CONFIG_FILE) + " could not be written: " + why +
                      ".\xA4^7The game writes it with the next save: a later finish, Save settings, or leaving the game.",
                  true);
}

void result_written_with_config() {
  for (bool& o : owed) o = false;
}

void result_write_owed() {
  std::string why;
  if (write_owed(why)) return;
  const std::string text = "The race result could not be saved into " + std::string(CONFIG_FILE) + ":\n" + why;
  con_printf("^1%s", text.c_str());
  game_msgbox(text.c_str());
}

bool result_owed() {
  for (bool o : owed)
    if (o) return true;
  return false;
}
