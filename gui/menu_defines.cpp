#include "gui/menu_defines.h"

#include "common/text_utils.h"

namespace {

struct define_entry {
  char name[255];
  char value[255];
};

define_entry g_defines[kMenuDefineSlots];
int g_define_count = 0;

}  // namespace

void menu_define_reset() { g_define_count = 0; }

bool menu_define_add(const char* name, const char* value) {
  if (g_define_count >= kMenuDefineSlots) return false;
  define_entry& e = g_defines[g_define_count++];
  str_copy_pad(name, e.name, sizeof e.name);
  str_copy_pad(value, e.value, sizeof e.value);
  return true;
}

const char* menu_define_lookup(const char* token) {
  for (int i = 0; i < g_define_count; ++i)
    if (str_equal_nocase(g_defines[i].name, token)) return g_defines[i].value;
  return token;
}

int menu_define_count() { return g_define_count; }
