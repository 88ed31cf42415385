#include "gui/menu_defines.h"

#include <string>
#include <unordered_map>

#include "common/text_utils.h"

namespace {

struct define_entry {
  char name[255];
  char value[255];
};

define_entry g_defines[kMenuDefineSlots];
int g_define_count = 0;
// Each name, in lower case, to its first entry: a menu file may hold a
// million values, each looked up here.
std::unordered_map<std::string, int> g_first_entry;

// The name as the table compares it: cut to its field, ASCII letters folded.
std::string folded(const char* name) {
  char field[255];
  str_copy_pad(name ? name : "", field, sizeof field);
  std::string key(field);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace

void menu_define_reset() {
  g_define_count = 0;
  g_first_entry.clear();
}

bool menu_define_add(const char* name, const char* value) {
  if (g_define_count >= kMenuDefineSlots) return false;
  define_entry& e = g_defines[g_define_count];
  str_copy_pad(name, e.name, sizeof e.name);
  str_copy_pad(value, e.value, sizeof e.value);
  g_first_entry.emplace(folded(e.name), g_define_count);
  ++g_define_count;
  return true;
}

const char* menu_define_lookup(const char* token) {
  if (g_define_count == 0 || !token) return token;
  const auto found = g_first_entry.find(folded(token));
  return found == g_first_entry.end() ? token : g_defines[found->second].value;
}

int menu_define_count() { return g_define_count; }
