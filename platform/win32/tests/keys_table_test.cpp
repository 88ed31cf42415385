// The virtual-key codes of the typing keys under a US, a Hungarian and a
// French layout, each given as the characters SDL reports for its keys.
#include <gtest/gtest.h>

#include <map>

#include "platform/win32/win32_keys.h"

namespace {

using layout_map = std::map<SDL_Scancode, SDL_Keycode>;

// SDL reports the digit keys as digits under every layout.
layout_map with_digits(layout_map m) {
  // SDL_SCANCODE_1 to SDL_SCANCODE_0 are consecutive, so i = 4 gives SDL_SCANCODE_5 and '5', while
  // i = 9 is the zero key and gives '0'.
  for (int i = 0; i < 10; ++i) m[static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i)] = i == 9 ? '0' : '1' + i;
  return m;
}

// with_digits adds the digits after the listed entries, so any digit entry listed here would be
// overwritten.
const layout_map kUs = with_digits({
    {SDL_SCANCODE_A, 'a'}, {SDL_SCANCODE_Y, 'y'}, {SDL_SCANCODE_Z, 'z'}, {SDL_SCANCODE_GRAVE, '`'},
    {SDL_SCANCODE_MINUS, '-'}, {SDL_SCANCODE_EQUALS, '='}, {SDL_SCANCODE_LEFTBRACKET, '['},
    {SDL_SCANCODE_RIGHTBRACKET, ']'}, {SDL_SCANCODE_SEMICOLON, ';'}, {SDL_SCANCODE_APOSTROPHE, '\''},
    {SDL_SCANCODE_BACKSLASH, '\\'}, {SDL_SCANCODE_NONUSBACKSLASH, '<'}, {SDL_SCANCODE_COMMA, ','},
    {SDL_SCANCODE_PERIOD, '.'}, {SDL_SCANCODE_SLASH, '/'},
});

// Y and Z are swapped, the grave key gives '0', and some keys give code points above 0xFF, since
// SDL keycodes are Unicode.
const layout_map kHungarian = with_digits({
    {SDL_SCANCODE_A, 'a'}, {SDL_SCANCODE_Y, 'z'}, {SDL_SCANCODE_Z, 'y'}, {SDL_SCANCODE_GRAVE, '0'},
    {SDL_SCANCODE_MINUS, 0xFC}, {SDL_SCANCODE_EQUALS, 0xF3}, {SDL_SCANCODE_LEFTBRACKET, 0x151},
    {SDL_SCANCODE_RIGHTBRACKET, 0xFA}, {SDL_SCANCODE_SEMICOLON, 0xE9}, {SDL_SCANCODE_APOSTROPHE, 0xE1},
    {SDL_SCANCODE_BACKSLASH, 0x171}, {SDL_SCANCODE_NONUSBACKSLASH, 0xED}, {SDL_SCANCODE_COMMA, ','},
    {SDL_SCANCODE_PERIOD, '.'}, {SDL_SCANCODE_SLASH, '-'},
});

// AZERTY: letters moved, symbols on the digit keys (which SDL still reports
// as digits), ù and ^ where no rule reaches.
const layout_map kFrench = with_digits({
    {SDL_SCANCODE_Q, 'a'}, {SDL_SCANCODE_A, 'q'}, {SDL_SCANCODE_W, 'z'}, {SDL_SCANCODE_Z, 'w'},
    {SDL_SCANCODE_SEMICOLON, 'm'}, {SDL_SCANCODE_M, ','}, {SDL_SCANCODE_GRAVE, 0xB2},
    {SDL_SCANCODE_APOSTROPHE, 0xF9},
});

// Each test must set current before calling lookup.
const layout_map* current = nullptr;
// This is passed to win32_key_from_scancode as the layout's mapping from scancode to keycode; a
// key absent from the map reports SDLK_UNKNOWN.
SDL_Keycode lookup(SDL_Scancode s) {
  auto it = current->find(s);
  return it == current->end() ? SDLK_UNKNOWN : it->second;
}

// One key's expected virtual-key code under each of the two layouts.
struct code_case {
  SDL_Scancode scancode;
  UINT us, hungarian;
};

// The Hungarian column is the code each key has always had.
const code_case kCases[] = {
    {SDL_SCANCODE_A, 'A', 'A'},
    {SDL_SCANCODE_Y, 'Y', 'Z'},
    {SDL_SCANCODE_Z, 'Z', 'Y'},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, '0'},
    {SDL_SCANCODE_1, '1', '1'},
    {SDL_SCANCODE_9, '9', '9'},
    {SDL_SCANCODE_0, '0', VK_OEM_3},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, VK_OEM_2},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, VK_OEM_6},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, VK_OEM_7},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, VK_OEM_5},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, VK_OEM_102},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2, VK_OEM_MINUS},
    {SDL_SCANCODE_F5, VK_F5, VK_F5},
    {SDL_SCANCODE_RETURN, VK_RETURN, VK_RETURN},
};

// Under Hungarian the grave key reports '0', so its code is '0', and the zero key takes VK_OEM_3;
// minus and slash likewise trade VK_OEM_2 and VK_OEM_MINUS.
TEST(KeysTable, UsAndHungarianLayouts) {
  for (const code_case& c : kCases) {
    current = &kUs;
    EXPECT_EQ(win32_key_from_scancode(c.scancode, lookup, false).vk, c.us) << SDL_GetScancodeName(c.scancode);
    current = &kHungarian;
    EXPECT_EQ(win32_key_from_scancode(c.scancode, lookup, false).vk, c.hungarian) << SDL_GetScancodeName(c.scancode);
  }
}

// The Q key, which gives 'a', becomes 'A', and the M key, which gives ',', becomes VK_OEM_COMMA.
// Digit keys stay digits, the apostrophe's 0xF9 matches no rule and keeps VK_OEM_7, and B, absent
// from the map, falls back to its place.
TEST(KeysTable, LettersMoveWithTheLayoutOtherKeysKeepTheirPlace) {
  current = &kFrench;
  const struct {
    SDL_Scancode scancode;
    UINT vk;
  } cases[] = {
      {SDL_SCANCODE_Q, 'A'}, {SDL_SCANCODE_A, 'Q'}, {SDL_SCANCODE_W, 'Z'}, {SDL_SCANCODE_SEMICOLON, 'M'},
      {SDL_SCANCODE_M, VK_OEM_COMMA}, {SDL_SCANCODE_2, '2'}, {SDL_SCANCODE_0, '0'},
      {SDL_SCANCODE_APOSTROPHE, VK_OEM_7}, {SDL_SCANCODE_B, 'B'},  // unknown to the layout: by place
  };
  for (const auto& c : cases)
    EXPECT_EQ(win32_key_from_scancode(c.scancode, lookup, false).vk, c.vk) << SDL_GetScancodeName(c.scancode);
}

// Scan codes follow the key's place and not the layout: the Y key keeps 0x15 even though Hungarian
// makes it 'z'.
TEST(KeysTable, ScanCodesAndExtendedBitsByPlace) {
  current = &kHungarian;
  const struct {
    SDL_Scancode scancode;
    BYTE scan;
    bool extended;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01, false}, {SDL_SCANCODE_Y, 0x15, false}, {SDL_SCANCODE_Z, 0x2C, false},
      {SDL_SCANCODE_GRAVE, 0x29, false},  {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
      {SDL_SCANCODE_UP, 0x48, true},      {SDL_SCANCODE_KP_ENTER, 0x1C, true},
      {SDL_SCANCODE_F11, 0x57, false},    {SDL_SCANCODE_F24, 0x76, false},
      {SDL_SCANCODE_LALT, 0x38, false},   {SDL_SCANCODE_KP_7, 0x47, false},
  };
  for (const auto& c : cases) {
    const key_code k = win32_key_from_scancode(c.scancode, lookup, true);
    EXPECT_EQ(k.scan, c.scan) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(k.extended, c.extended) << SDL_GetScancodeName(c.scancode);
  }
  // A scancode that is not in the table gives virtual-key code 0.
  EXPECT_EQ(win32_key_from_scancode(SDL_SCANCODE_AUDIOMUTE, lookup, false).vk, 0u);  // not in the table
}

}  // namespace
