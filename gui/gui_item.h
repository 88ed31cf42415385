#pragma once
// Menu items: the abstract item, the values a block sets, and the shared rules
// for conditions, textures and text placement.
#include <cstdint>

#include "gui/gui_mox2.h"

enum item_kind : int32_t {
  ITEM_BACKGROUND = 0,
  ITEM_CAPTION = 1,
  ITEM_KEYINPUT = 2,
  ITEM_TEXT = 3,
  ITEM_TEXTINPUT = 4,
  ITEM_GAUGE = 5,
  ITEM_FILELIST = 6,
};

enum click_mode : int32_t { CLICK_SWITCH = 0, CLICK_POPUP = 1, CLICK_CLOSE_POPUP = 2 };

enum menu_operator : int32_t {
  OP_LESS = 0,
  OP_EQUAL = 1,
  OP_LEQUAL = 2,
  OP_GREATER = 3,
  OP_NOTEQUAL = 4,
  OP_GEQUAL = 5,
};

// Keys `enparam` and `enparam_op`.
struct enable_condition {
  int32_t setting = -1;  // numeric setting; -1: no condition
  int32_t op = OP_EQUAL;
  float threshold = 0.0f;
  int32_t disabled_slot = -1;
};

// Keys `backch` and `backch_op`.
struct texture_condition {
  int32_t slot = -1;
  int32_t setting_a = -1, setting_b = -1;  // -1: not tested
  int32_t op_a = OP_EQUAL, op_b = OP_EQUAL;
  float threshold_a = 0.0f, threshold_b = 0.0f;
};

// One click target: switch to, open or close a level.
struct click_target {
  char command[2][255] = {};
  int32_t level = -1;  // -1: none
  int32_t mode = CLICK_SWITCH;
};

// Everything an itemDef block can set, with the defaults of a fresh block.
// Each kind reads the values that belong to it.
struct item_block {
  int32_t menuID = -1;
  int32_t x = -1, y = -1, w = -1, h = -1;
  int32_t backNormal = -1, backSel = -1;
  int32_t font = 0;
  int32_t align = 0;  // 0 left, 1 centre, 2 right
  enable_condition enable;
  texture_condition backch;
  char caption[255] = {};
  char names[4][255] = {};  // caption: the settings shown
  click_target left, right;
  int32_t strID = -1;  // string setting
  char mask[255] = {};
  int32_t maxLength = 30;
  int32_t action = 0;  // cKey
  int32_t optID = -1;
  char optName[64] = {};
  float gaugeBase = 0.0f, gaugeMin = 0.0f, gaugeMax = 0.0f;
  char click[2][255] = {};  // gauge and file list commands
  int32_t click_open = -1;
  char folder[255] = {}, extension[255] = {};
  int32_t filetype = 0x10F;
  int32_t filesPerPage = 0;
  float itemHeight = 0.0f, rowOffset = 0.0f;
  float scrollWidth = 16.0f;
  int32_t backScrollNormal = -1, backScrollSel = -1;
};

// 1 when `value op threshold` holds; 0 for an unknown operator.
int compare_op(int op, float value, float threshold);
bool enable_holds(const enable_condition& c);
bool texture_change_holds(const texture_condition& c);

class gui_item {
 public:
  explicit gui_item(const item_block& block) : menuID(block.menuID), b_(block) {}
  virtual ~gui_item() = default;
  virtual int type() const = 0;
  virtual void draw() = 0;
  virtual void click(int button) = 0;

  int32_t menuID;
  gui_item* next = nullptr;

 protected:
  bool cursor_over() const;         // half-open: x <= cx < x + w
  bool cursor_strictly_in() const;  // x < cx < x + w
  // Texture of caption, text and input items: backNormal, the backch slot,
  // backSel under the cursor, the disabled slot.
  int chosen_slot() const;
  // Draws `text` in the item's font, half a font height inside the left edge
  // and centred vertically; nothing when the font is not in the host's table.
  void draw_text_at(float x, float y, const char* text, int align) const;
  void draw_item_text(const char* text) const;
  // Creates the item's rectangle and places it over the item.
  gui_rect_handle make_rect() const;

  item_block b_;
  char text_[255] = {};  // the formatted text of the last draw
};

// Makes the item of `kind` from a finished block (and its host rectangles).
gui_item* make_item(item_kind kind, const item_block& block);
