// The file list: a paged list of file names from the host's listing
// procedure, with a paging button on either side; picking a name stores it in
// a string setting.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gui/gui_item.h"
#include "gui/gui_state.h"
#include "gui/menu_settings.h"
#include "packs/qbx_lib.h"

namespace {

constexpr int kNameSize = 255;

class gui_filelist : public gui_item {
 public:
  explicit gui_filelist(const item_block& b) : gui_item(b) {
    text_offset_ = (b_.itemHeight - font_height()) / 2.0f;
    row_ = host_rect_create();
    list_ = make_rect();
    const float x = static_cast<float>(b_.x), y = static_cast<float>(b_.y);
    const float w = static_cast<float>(b_.w), h = static_cast<float>(b_.h);
    prev_ = host_rect_create();
    host_rect_set(prev_, x - b_.scrollWidth, y, b_.scrollWidth, h);
    next_ = host_rect_create();
    host_rect_set(next_, x + w, y, b_.scrollWidth, h);
  }
  // The names were allocated by the pack library with malloc.
  ~gui_filelist() override { std::free(listing_.names); }

  int type() const override { return ITEM_FILELIST; }

  void draw() override {
    if (!listed_) list_files();
    int slot = b_.backNormal;
    if (texture_change_holds(b_.backch)) slot = b_.backch.slot;
    if (!enable_holds(b_.enable)) slot = b_.enable.disabled_slot;
    host_rect_draw(list_, slot);

    int row;
    if (b_.backSel >= 0 && hovered_row(row) && slot == b_.backNormal) {
      host_rect_set(row_, static_cast<float>(b_.x), b_.y + b_.rowOffset + row * b_.itemHeight,
                    static_cast<float>(b_.w), b_.itemHeight);
      host_rect_draw(row_, b_.backSel);
    }

    const float hf = font_height();
    const float text_y = static_cast<float>(b_.y) + b_.h / 2.0f - hf / 2.0f;
    host_rect_draw(prev_, prev_hovered() ? b_.backScrollSel : b_.backScrollNormal);
    draw_text_at(b_.x - b_.scrollWidth + hf / 2.0f, text_y, "<", 0);
    host_rect_draw(next_, next_hovered() ? b_.backScrollSel : b_.backScrollNormal);
    draw_text_at(static_cast<float>(b_.x) + static_cast<float>(b_.w) + hf / 2.0f, text_y, ">", 0);

    for (int i = 0; i < b_.filesPerPage && first_ + i < listing_.count; ++i)
      draw_text_at(b_.x + hf / 2.0f, b_.y + b_.rowOffset + text_offset_ + i * b_.itemHeight,
                   name(first_ + i), b_.align);
  }

  void click(int button) override {
    if (!enable_holds(b_.enable)) return;
    if (!listed_) list_files();
    if (cursor_strictly_in()) {
      int row;
      if (button == 0 && hovered_row(row)) {
        setting_set_string(g_gui.strings, b_.strID, name(first_ + row));
        if (b_.click_open != -1) g_gui.pending_level = b_.click_open;
        host_console(b_.click[0]);
        host_console(b_.click[1]);
      } else if (button == 1) {
        relist();
      }
    }
    if (prev_hovered() && first_ > 0) first_ = first_ > b_.filesPerPage ? first_ - b_.filesPerPage : 0;
    if (next_hovered() && int64_t{first_} + b_.filesPerPage < listing_.count) first_ += b_.filesPerPage;
    host_sound();
  }

 private:
  float font_height() const {
    const int hf = host_font_height(b_.font);
    return hf > 0 ? static_cast<float>(hf) : 0.0f;
  }

  // The folder is listed when the list is first shown, not when it is made:
  // a menu file may make many lists that are never shown, and each listing
  // walks a folder on disk and every pack.
  void list_files() {
    listed_ = true;
    listing_ = file_listing{};
    listing_.extension = b_.extension;
    listing_.folder = b_.folder;
    if (g_gui.host.listing) g_gui.host.listing(b_.filetype, &listing_);
    if (!listing_.names || listing_.count < 0) listing_.count = 0;
  }

  void relist() {
    std::free(listing_.names);
    list_files();
  }

  // Name `i` of the listing, at most 254 characters even when the host left
  // its slot unterminated.
  const char* name(int i) {
    std::memcpy(name_, listing_.names + static_cast<size_t>(i) * kNameSize, kNameSize - 1);
    name_[kNameSize - 1] = 0;
    return name_;
  }

  // The row under the cursor when it names a shown file; the row number is
  // truncated toward zero, so the list's top margin belongs to the first row.
  bool hovered_row(int& row) const {
    if (!cursor_strictly_in() || !(b_.itemHeight > 0.0f)) return false;
    const float top = static_cast<float>(b_.y) + b_.rowOffset;
    const float r = std::trunc((static_cast<float>(g_gui.cursor_y) - top) / b_.itemHeight);
    if (!(r >= 0.0f && r < static_cast<float>(b_.filesPerPage))) return false;
    row = static_cast<int>(r);
    return first_ + row < listing_.count;
  }

  bool prev_hovered() const {
    const float x = static_cast<float>(b_.x);
    return b_.backSel >= 0 && x - b_.scrollWidth < cursor_x() && cursor_x() < x && within_rows();
  }

  bool next_hovered() const {
    const float right = static_cast<float>(b_.x) + static_cast<float>(b_.w);
    return b_.backSel >= 0 && right < cursor_x() && cursor_x() < right + b_.scrollWidth && within_rows();
  }

  bool within_rows() const {
    const float y = static_cast<float>(b_.y), cy = static_cast<float>(g_gui.cursor_y);
    return y < cy && cy < y + static_cast<float>(b_.h);
  }
  static float cursor_x() { return static_cast<float>(g_gui.cursor_x); }

  file_listing listing_{};
  bool listed_ = false;
  int first_ = 0;
  float text_offset_ = 0.0f;
  char name_[kNameSize] = {};
  gui_rect_handle row_ = 0, list_ = 0, prev_ = 0, next_ = 0;
};

}  // namespace

gui_item* make_filelist(const item_block& block) { return new gui_filelist(block); }
