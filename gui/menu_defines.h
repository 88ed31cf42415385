#pragma once
// The #define table of the menu files: 1024 {name, value} entries that stay in
// force across files until #undef or a new gui_init.

constexpr int kMenuDefineSlots = 1024;

void menu_define_reset();
// Adds the entry; returns false (and stores nothing) when the table is full.
bool menu_define_add(const char* name, const char* value);
// The value of the first entry whose name equals `token` ignoring case, else
// `token` itself. The value found is not looked up again.
const char* menu_define_lookup(const char* token);
int menu_define_count();
