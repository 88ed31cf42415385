/*
 * Reads a sound list one first word per line and adds each new name to a sound sheet it creates,
 * printing progress on the load screen. A set of case-folded names keeps repeats out and counts
 * what has been asked for. Once that count reaches the sheet's size less the entries kept free,
 * later names are only counted, and the first of them is kept for one closing warning.
 */
#include "game/startup/sound_list.h"

#include <cstdio>
#include <string>
#include <unordered_set>

#include "common/text_utils.h"
#include "game/frame/frame.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/shared/packfile.h"

void sound_list_load(const char* list) {
  if (!corep.snd_sheet_create || !corep.snd_sheet_add) return;
  corep.snd_sheet_create(kSoundSheetEntries);
  game_packfile file;
  if (!open_list(file, list)) return;
  // Names asked for, folded as the sheet compares them: a name the list
  // repeats is asked for once, and no more names than the list's share.
  std::unordered_set<std::string> asked;
  const size_t share = kSoundSheetEntries - kSoundsKeptFree;
  int refused = 0;
  std::string first_refused;
  while (file.has_more()) {
    char name[255];
    str_copy_pad(file.read_first_word(), name, sizeof name);
    if (name[0] == '\0') continue;
    std::string key = str_fold_case(name);
    if (asked.count(key)) continue;
    // With 512 entries and 64 kept free the share is 448, so the 449th distinct name is the first
    // refused.
    if (asked.size() == share) {
      if (refused++ == 0) first_refused = name;
      continue;
    }
    asked.insert(std::move(key));
    char line[300];
    snprintf(line, sizeof line, "Loading sound %s...", name);
    game_loadscreen_print(line);
    corep.snd_sheet_add(name);
    game_loadscreen_console();
  }
  if (refused > 0)
    con_printf("^3Warning! %s names more sounds than the %i the sound sheet has room for; %i more were not loaded, "
               "from %s on.",
               list, static_cast<int>(share), refused, first_refused.c_str());
}
