/*
 * Parses the menu file language. menu_read_file walks top-level statements, and each itemDef hands
 * its block to menu_read_item, which sends every line through menu_apply_key into an item_block.
 * kKeys pairs each key with a handler and the item kinds that accept it, and each value passes
 * through the #define table first. finish_block then refuses formats and setting names that do not
 * fit before make_item builds the item, which item_append links at the list tail.
 */
#include "gui/menu_parser.h"

#include <cstring>
#include <initializer_list>

#include "common/text_utils.h"
#include "gui/gui_state.h"
#include "gui/menu_defines.h"
#include "gui/menu_format.h"
#include "gui/menu_settings.h"

namespace {

// Kinds a key belongs to.
constexpr unsigned B = 1u << ITEM_BACKGROUND, C = 1u << ITEM_CAPTION, K = 1u << ITEM_KEYINPUT,
                   T = 1u << ITEM_TEXT, I = 1u << ITEM_TEXTINPUT, G = 1u << ITEM_GAUGE,
                   F = 1u << ITEM_FILELIST;

// Values of one block line: token 2 on, each passed through the #define table.
class key_values {
 public:
  explicit key_values(const parsed_line& line) : line_(line) {}
  // Values start at token 2, after the key in token 1, and a #define name given as a value is
  // replaced by its stored value.
  const char* text(int i) const { return menu_define_lookup(parsed_token(line_, 2 + i)); }
  int integer(int i) const { return str_to_int(text(i)); }
  float number(int i) const { return str_to_float(text(i)); }
  int numeric_setting(int i) const { return setting_checked(g_gui.numeric, setting_index(g_gui.numeric, text(i))); }
  int string_setting(int i) const { return setting_checked(g_gui.strings, setting_index(g_gui.strings, text(i))); }
  int op(int i) const { return setting_index(menu_operators(), text(i)); }
  void copy(int i, char* field, unsigned size) const { str_copy_pad(text(i), field, size); }
  // Index of the value among `words` (ignoring case), -1 when it is none.
  int word(int i, std::initializer_list<const char*> words) const {
    int n = 0;
    for (const char* w : words) {
      if (str_equal_nocase(text(i), w)) return n;
      ++n;
    }
    return -1;
  }

 private:
  const parsed_line& line_;
};

void set_target_open(const key_values& v, click_target& target) {
  target.level = v.integer(0);
  // The level is always set, but a third word other than popup or close_popup leaves the target's
  // mode as it was.
  const int mode = v.word(1, {"popup", "close_popup"});
  if (mode >= 0) target.mode = mode == 0 ? CLICK_POPUP : CLICK_CLOSE_POPUP;
}

using key_handler = void (*)(const key_values&, item_block&);

struct key_rule {
  const char* key;
  unsigned kinds;
  key_handler apply;
};

const key_rule kKeys[] = {
    {"menuID", B | C | T | K | I | G | F, [](const key_values& v, item_block& b) { b.menuID = v.integer(0); }},
    {"pos", B | C | T | K | I | G | F,
     [](const key_values& v, item_block& b) {
       b.x = v.integer(0);
       b.y = v.integer(1);
     }},
    {"size", B | C | T | K | I | G | F,
     [](const key_values& v, item_block& b) {
       b.w = v.integer(0);
       b.h = v.integer(1);
     }},
    {"backNormal", B | C | T | K | I | G | F, [](const key_values& v, item_block& b) { b.backNormal = v.integer(0); }},
    {"backSel", B | C | T | K | I | G | F, [](const key_values& v, item_block& b) { b.backSel = v.integer(0); }},
    {"font", C | T | K | I | G | F, [](const key_values& v, item_block& b) { b.font = v.integer(0); }},
    {"align", C | T | K | I | G | F,
     [](const key_values& v, item_block& b) {
       const int word = v.word(0, {"left", "right", "center"});
       // Left becomes 0, center 1 and right 2; the word list puts right at index 1, hence the
       // mapping, and an unknown word keeps the previous alignment.
       if (word >= 0) b.align = word == 0 ? 0 : word == 1 ? 2 : 1;
     }},
    {"enparam", C | T | K | I | G | F,
     [](const key_values& v, item_block& b) {
       b.enable.setting = v.numeric_setting(0);
       b.enable.threshold = v.number(1);
       b.enable.disabled_slot = v.integer(2);
     }},
    {"enparam_op", C | T | K | I | G | F, [](const key_values& v, item_block& b) { b.enable.op = v.op(0); }},
    {"backch", C | T | K | I | F,
     [](const key_values& v, item_block& b) {
       b.backch.slot = v.integer(0);
       b.backch.setting_a = v.numeric_setting(1);
       b.backch.threshold_a = v.number(2);
       b.backch.setting_b = v.numeric_setting(3);
       b.backch.threshold_b = v.number(4);
     }},
    {"backch_op", C | T | K | I | F,
     [](const key_values& v, item_block& b) {
       b.backch.op_a = v.op(0);
       b.backch.op_b = v.op(1);
     }},
    {"caption", C,
     [](const key_values& v, item_block& b) {
       v.copy(0, b.caption, sizeof b.caption);
       // Four names follow the caption, and finish_block later lets the caption format hold up to
       // four float conversions.
       for (int i = 0; i < 4; ++i) v.copy(1 + i, b.names[i], sizeof b.names[i]);
     }},
    {"btnLeft", C | T,
     [](const key_values& v, item_block& b) {
       v.copy(0, b.left.command[0], sizeof b.left.command[0]);
       v.copy(1, b.left.command[1], sizeof b.left.command[1]);
     }},
    {"btnRight", C | T,
     [](const key_values& v, item_block& b) {
       v.copy(0, b.right.command[0], sizeof b.right.command[0]);
       v.copy(1, b.right.command[1], sizeof b.right.command[1]);
     }},
    {"btnLeft_open", C | T, [](const key_values& v, item_block& b) { set_target_open(v, b.left); }},
    {"btnRight_open", C | T, [](const key_values& v, item_block& b) { set_target_open(v, b.right); }},
    {"strID", T | I | F, [](const key_values& v, item_block& b) { b.strID = v.string_setting(0); }},
    {"mask", T | K | I | G, [](const key_values& v, item_block& b) { v.copy(0, b.mask, sizeof b.mask); }},
    {"maxLength", I, [](const key_values& v, item_block& b) { b.maxLength = v.integer(0); }},
    {"cKey", K,
     [](const key_values& v, item_block& b) {
       // Without a host action_index procedure, the key-input item gets no action (-1).
       b.action = g_gui.host.action_index ? g_gui.host.action_index(v.text(0)) : -1;
     }},
    {"optID", G,
     [](const key_values& v, item_block& b) {
       b.optID = v.numeric_setting(0);
       // The name is kept beside the index so the gauge can name its setting; finish_block empties
       // it unless it is one plain word.
       v.copy(0, b.optName, sizeof b.optName);
     }},
    {"gaugeBase", G, [](const key_values& v, item_block& b) { b.gaugeBase = v.number(0); }},
    {"gaugeMin", G, [](const key_values& v, item_block& b) { b.gaugeMin = v.number(0); }},
    {"gaugeMax", G, [](const key_values& v, item_block& b) { b.gaugeMax = v.number(0); }},
    {"click", G | F,
     [](const key_values& v, item_block& b) {
       v.copy(0, b.click[0], sizeof b.click[0]);
       v.copy(1, b.click[1], sizeof b.click[1]);
     }},
    {"click_open", G | F, [](const key_values& v, item_block& b) { b.click_open = v.integer(0); }},
    {"filelist_params", F,
     [](const key_values& v, item_block& b) {
       v.copy(0, b.folder, sizeof b.folder);
       v.copy(1, b.extension, sizeof b.extension);
     }},
    {"filetype", F,
     [](const key_values& v, item_block& b) {
       // An unknown word leaves filetype unchanged.
       const int flags[] = {0x10F, 0xF01, 0xF0F};
       const int word = v.word(0, {"real", "virtual", "both"});
       if (word >= 0) b.filetype = flags[word];
     }},
    {"filesPerPage", F, [](const key_values& v, item_block& b) { b.filesPerPage = v.integer(0); }},
    {"itemHeight", F,
     [](const key_values& v, item_block& b) {
       b.itemHeight = v.number(0);
       b.rowOffset = v.number(1);
     }},
    {"scrollWidth", F, [](const key_values& v, item_block& b) { b.scrollWidth = v.number(0); }},
    {"backScrollNormal", F, [](const key_values& v, item_block& b) { b.backScrollNormal = v.integer(0); }},
    {"backScrollSel", F, [](const key_values& v, item_block& b) { b.backScrollSel = v.integer(0); }},
};

void warn(const char* what, const char* text) {
  // The text is quoted after the "^3GUI: " prefix and goes through host_print, so percent signs in
  // it are not read as formats.
  host_print(str_concat("^3GUI: ", what, " \"", text, "\""));
}

// A setting name is sent to the console as one word of the "seta" line: it
// must not bring blanks, quotes or control characters of its own.
bool plain_word(const char* text) {
  if (!text[0]) return false;
  // Bytes up to and including space, double quotes and 0x7F are refused; bytes from 0x80 up pass.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p <= ' ' || *p == '"' || *p == 0x7F) return false;
  return true;
}

// Refuses a format that does not fit the values the kind fills in.
void check_format(char* format, format_kind kind, int count) {
  if (menu_format_valid(format, kind, count)) return;
  warn("format refused:", format);
  // Emptying the field keeps the item, which then fills an empty text.
  format[0] = 0;
}

// Checks what a finished block asks for before an item is made of it.
void finish_block(item_kind kind, item_block& b) {
  // The counts match what each kind fills in: four values for a caption, one float for a gauge
  // mask and one string for the other masks.
  if (kind == ITEM_CAPTION) check_format(b.caption, format_kind::floats, 4);
  if (kind == ITEM_GAUGE) check_format(b.mask, format_kind::floats, 1);
  if (kind == ITEM_TEXT || kind == ITEM_KEYINPUT || kind == ITEM_TEXTINPUT)
    check_format(b.mask, format_kind::text, 1);
  if (kind == ITEM_GAUGE && b.optName[0] && !plain_word(b.optName)) {
    warn("setting name refused:", b.optName);
    std::memset(b.optName, 0, sizeof b.optName);
  }
  // Any negative action, including one the host returned, becomes -1, leaving a single no-action
  // value.
  if (b.action < 0) b.action = -1;
  // The edited text must fit its string setting.
  if (b.maxLength > 254) b.maxLength = 254;
  if (b.maxLength < 0) b.maxLength = 0;
  if (b.filesPerPage < 0) b.filesPerPage = 0;
}

const char* const kKindWords[] = {"background", "caption", "keyinput", "text", "textinput", "gauge", "filelist"};

}  // namespace

void menu_apply_key(item_kind kind, const parsed_line& line, item_block& block) {
  // Every rule is tried, not only the first match; keys compare ignoring case, and a key not in
  // kKeys or not allowed for the kind changes nothing.
  const key_values values(line);
  for (const key_rule& rule : kKeys)
    if ((rule.kinds & (1u << kind)) && str_equal_nocase(rule.key, parsed_token(line, 1))) rule.apply(values, block);
}

gui_item* menu_read_item(qbx_file* file, item_kind kind) {
  item_block block;
  char line[kMenuFieldSize];
  while (read_line(file, line)) {
    menu_apply_key(kind, tokenize_line(line), block);
    // The line starting with '}' is applied before the loop ends, so it changes the block only if
    // its second token names a key.
    if (line[0] == '}') break;
  }
  // A block cut short by the end of the data is still finished and made into an item.
  finish_block(kind, block);
  return make_item(kind, block);
}

void item_append(gui_item* item) {
  if (!item) return;
  if (g_gui.head)
    g_gui.tail->next = item;
  else
    g_gui.head = item;
  g_gui.tail = item;
  ++g_gui.item_count;
}

void menu_read_file(qbx_file* file) {
  char line[kMenuFieldSize];
  int made = 0;
  while (read_line(file, line)) {
    // Only lines whose first two characters are // are skipped as comments.
    if (line[0] == '/' && line[1] == '/') continue;
    const parsed_line tokens = tokenize_line(line);
    const char* word = tokens.name;
    if (str_equal_nocase(word, "showMessage")) {
      host_print(parsed_token(tokens, 1));
    } else if (str_equal_nocase(word, "#define")) {
      if (!menu_define_add(parsed_token(tokens, 1), parsed_token(tokens, 2)))
        warn("#define table full, not stored:", parsed_token(tokens, 1));
    } else if (str_equal_nocase(word, "#undef")) {
      // #undef clears the whole table, not only one name.
      menu_define_reset();
    } else if (str_equal_nocase(word, "itemDef")) {
      // Each item keeps a record of a few kilobytes and rectangles of the
      // host's: what a file, and all files, may make is bounded.
      if (made >= kMenuItemsPerFile) {
        host_print(va_format("^3GUI: a menu file makes more than %i items; the rest of it is not read.",
                             kMenuItemsPerFile));
        // Reading stops at the statement that would pass the limit, and the items already made
        // stay in the list.
        return;
      }
      if (g_gui.item_count >= kMenuItemsMax) {
        if (!g_gui.items_full_told)
          host_print(va_format("^3GUI: the menus hold %i items, the most they may; no more are made.", kMenuItemsMax));
        g_gui.items_full_told = true;
        return;
      }
      // Only a word from kKindWords starts a block; after any other word, the block's lines are
      // read as top-level statements.
      for (int kind = ITEM_BACKGROUND; kind <= ITEM_FILELIST; ++kind)
        if (str_equal_nocase(parsed_token(tokens, 1), kKindWords[kind])) {
          item_append(menu_read_item(file, static_cast<item_kind>(kind)));
          ++made;
        }
    } else if (str_equal_nocase(word, "#end")) {
      // #end stops reading this file even when lines remain.
      return;
    }
  }
}
