// Keys pressed on the X server under a US and a Hungarian layout arrive as
// the key and character messages Windows sends for those layouts. Each layout
// runs in a process of its own, which sets it before SDL starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/win32/tests/x_keyboard.h"
#include "platform/win32/win32_layer.h"
#include "win32_test_window.h"

namespace {

struct typed_key {
  int code;  // X key code by position
  bool shift;
  UINT vk;
  unsigned char character;  // code page 1250
};

// The keys whose codes differ between the two layouts, and a few that do not.
const typed_key kUs[] = {
    {xkey::AD06, false, 'Y', 'y'},           {xkey::AB01, false, 'Z', 'z'},
    {xkey::AE10, false, '0', '0'},           {xkey::TLDE, false, VK_OEM_3, '`'},
    {xkey::AE11, false, VK_OEM_MINUS, '-'},  {xkey::AB10, false, VK_OEM_2, '/'},
    {xkey::AE12, false, VK_OEM_PLUS, '='},   {xkey::AD11, false, VK_OEM_4, '['},
    {xkey::AD12, false, VK_OEM_6, ']'},      {xkey::AC10, false, VK_OEM_1, ';'},
    {xkey::AC11, false, VK_OEM_7, '\''},     {xkey::BKSL, false, VK_OEM_5, '\\'},
    {xkey::AB08, false, VK_OEM_COMMA, ','},  {xkey::AB09, false, VK_OEM_PERIOD, '.'},
    {xkey::AE02, true, '2', '@'},            {xkey::AD01, true, 'Q', 'Q'},
};

const typed_key kHungarian[] = {
    {xkey::AD06, false, 'Z', 'z'},           {xkey::AB01, false, 'Y', 'y'},
    {xkey::AE10, false, VK_OEM_3, 0xF6},     {xkey::TLDE, false, '0', '0'},
    {xkey::AE11, false, VK_OEM_2, 0xFC},     {xkey::AB10, false, VK_OEM_MINUS, '-'},
    {xkey::AE12, false, VK_OEM_PLUS, 0xF3},  {xkey::AD11, false, VK_OEM_4, 0xF5},
    {xkey::AD12, false, VK_OEM_6, 0xFA},     {xkey::AC10, false, VK_OEM_1, 0xE9},
    {xkey::AC11, false, VK_OEM_7, 0xE1},     {xkey::BKSL, false, VK_OEM_5, 0xFB},
    {xkey::LSGT, false, VK_OEM_102, 0xED},   {xkey::AB08, false, VK_OEM_COMMA, ','},
    {xkey::AE02, true, '2', '"'},            {xkey::AE06, true, '6', '/'},
};

std::vector<seen_message> seen;

void pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
    seen.push_back({m.message, m.wParam, m.lParam});
  }
}

int fail(const char* what, int code) {
  fprintf(stderr, "FAILED: %s (key %d)\n", what, code);
  return 1;
}

// Presses every key of the table and checks its key-down and character.
int type_keys(const char* layout, const typed_key* keys, size_t count) {
  x_keyboard kb;
  if (!kb.ready()) return fail("no XTest or no evdev key codes", 0);
  if (!kb.set_layout(layout)) return fail("setxkbmap failed", 0);
  test_window w;
  if (!kb.focus(mox_win32_sdl_window(w.hwnd()), pump)) return fail("window got no keyboard focus", 0);
  for (size_t i = 0; i < count; ++i) {
    const typed_key& k = keys[i];
    seen.clear();
    if (k.shift) kb.key(xkey::LFSH, true);
    kb.key(k.code, true);
    kb.key(k.code, false);
    if (k.shift) kb.key(xkey::LFSH, false);
    auto key_up_seen = [&] {
      for (const seen_message& m : seen)
        if (m.msg == WM_KEYUP && m.wparam == k.vk) return true;
      return false;
    };
    if (!x_keyboard::wait_for(key_up_seen, pump)) {
      for (const seen_message& m : seen) fprintf(stderr, "msg %x wparam %lx\n", m.msg, (unsigned long)m.wparam);
      return fail("no key-up with the expected code", k.code);
    }
    const seen_message* down = nullptr;
    const seen_message* character = nullptr;
    for (const seen_message& m : seen) {
      if (m.msg == WM_KEYDOWN && m.wparam == k.vk && !down) down = &m;
      if (m.msg == WM_CHAR && !character) character = &m;
    }
    if (!down) return fail("no key-down with the expected code", k.code);
    // The scan code is the key's place, whatever the layout.
    if (((down->lparam >> 16) & 0xFF) == 0) return fail("no scan code", k.code);
    if (!character || character->wparam != k.character) {
      fprintf(stderr, "character %lu, expected %u\n", character ? static_cast<unsigned long>(character->wparam) : 0ul,
              k.character);
      return fail("wrong character", k.code);
    }
  }
  return 0;
}

TEST(KeyboardLayouts, UsKeysFollowTheirLabels) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(type_keys("us", kUs, std::size(kUs))), ::testing::ExitedWithCode(0), "");
}

TEST(KeyboardLayouts, HungarianKeysGiveWhatTheyAlwaysGave) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(type_keys("hu", kHungarian, std::size(kHungarian))), ::testing::ExitedWithCode(0), "");
}

}  // namespace
