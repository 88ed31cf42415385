#pragma once
// Reading and changing the host's settings lists. Every access is checked: a
// missing list or an index outside it reads as -1.0 or an empty text and
// changes nothing.
#include "gui/gui_mox2.h"

// `index` when it selects an entry of `list`, else -1.
int setting_checked(const preflist* list, int index);
// Index of the entry named `name` (ignoring case); when there is none, the
// name read as a decimal integer (0 for text that is no number).
int setting_index(const preflist* list, const char* name);

float setting_value(const preflist* list, int index);
// Value of the entry named `name`, -1.0 when there is none.
float setting_value_by_name(const preflist* list, const char* name);
// Sets the value when the index is in range and the list is not read-only.
void setting_set_value(preflist* list, int index, float value);

const char* setting_string(const preflist* list, int index);
// Sets the text (cut to 254 characters) when the index is in range.
void setting_set_string(preflist* list, int index, const char* text);

// The operator list (OP_LESS ... OP_GEQUAL), made by gui_init.
void menu_operators_init();
const preflist* menu_operators();
