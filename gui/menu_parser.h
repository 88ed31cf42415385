#pragma once
// The menu file language: top-level statements and itemDef blocks.
#include "gui/gui_item.h"
#include "gui/menu_reader.h"

// Reads one block of `kind` (the lines up to one that begins with '}', or to
// the end of the data) and makes its item; null only for an unknown kind.
gui_item* menu_read_item(qbx_file* file, item_kind kind);

// Applies one block line to `block` (exposed for tests).
void menu_apply_key(item_kind kind, const parsed_line& line, item_block& block);

// The most items one menu file, and all menu files together, may make.
constexpr int kMenuItemsPerFile = 2048;
constexpr int kMenuItemsMax = 8192;

// Reads top-level statements until the end of the data or "#end" and appends
// every item made to the item list. A file that would make more items than
// it may is read no further, with a warning.
void menu_read_file(qbx_file* file);

// Appends at the tail of the item list.
void item_append(gui_item* item);
