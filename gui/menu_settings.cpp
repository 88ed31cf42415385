/*
 * Gives range-checked access to settings tables (preflist) and keeps one table of the six
 * comparison operator names. Every index passes through setting_checked first, so a null list or
 * an index outside 0..count-1 reads as -1.0 or an empty string, and the write is dropped.
 * menu_operators_init fills the operator table; until it runs, that table has count 0.
 */
#include "gui/menu_settings.h"

#include "common/text_utils.h"

namespace {

const char* const kOperatorNames[] = {"OP_LESS",    "OP_EQUAL",    "OP_LEQUAL",
                                      "OP_GREATER", "OP_NOTEQUAL", "OP_GEQUAL"};
constexpr int kOperatorCount = 6;
char g_operator_names[kOperatorCount][255];
float g_operator_values[kOperatorCount];
// Zero-initialised, so before menu_operators_init its names are null and its count is 0, and
// has_names rejects it.
preflist g_operators{};

bool has_names(const preflist* list) { return list && list->names && list->count > 0; }

}  // namespace

int setting_checked(const preflist* list, int index) {
  return (list && index >= 0 && index < list->count) ? index : -1;
}

int setting_index(const preflist* list, const char* name) {
  if (has_names(list))
    for (int i = 0; i < list->count; ++i)
      if (str_equal_nocase(list->names[i], name)) return i;
  // No name matched, so the text itself is read as an index: "3" gives 3.
  return str_to_int(name);
}

float setting_value(const preflist* list, int index) {
  if (setting_checked(list, index) < 0 || !list->values) return -1.0f;
  return list->values[index];
}

float setting_value_by_name(const preflist* list, const char* name) {
  if (!has_names(list) || !name || !name[0]) return -1.0f;
  for (int i = 0; i < list->count; ++i)
    if (str_equal_nocase(list->names[i], name)) return setting_value(list, i);
  return -1.0f;
}

void setting_set_value(preflist* list, int index, float value) {
  if (setting_checked(list, index) < 0 || !list->values || list->readonly) return;
  list->values[index] = value;
}

const char* setting_string(const preflist* list, int index) {
  if (setting_checked(list, index) < 0 || !list->strings) return "";
  return list->strings[index];
}

void setting_set_string(preflist* list, int index, const char* text) {
  if (setting_checked(list, index) < 0 || !list->strings) return;
  // The copy is cut to fit the slot, keeping room for the terminator.
  str_copy_pad(text, list->strings[index], sizeof list->strings[index]);
}

void menu_operators_init() {
  for (int i = 0; i < kOperatorCount; ++i) {
    str_copy_pad(kOperatorNames[i], g_operator_names[i], sizeof g_operator_names[i]);
    g_operator_values[i] = 0.0f;
  }
  g_operators.names = g_operator_names;
  g_operators.values = g_operator_values;
  g_operators.count = kOperatorCount;
  g_operators.readonly = 0;
}

const preflist* menu_operators() { return &g_operators; }
