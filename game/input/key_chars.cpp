/*
 * Turns a key code and the shift and alt state into the character it types, or 0 for none.
 * Number-pad digits are moved onto the digit keys, letters are computed, and other keys are looked
 * up row by row.
 */
#include "game/input/key_chars.h"

#include "game/input/input.h"

namespace {

// Code pages 1250 characters by key: plain, shift, alt (0: none).
struct char_row {
  int key;
  unsigned char plain, shift, alt;
};
const char_row CHAR_TABLE[] = {
    {32, ' ', ' ', ' '},     {48, '0', 0xA7, 0},     {49, '1', '\'', '~'},  {50, '2', '"', 0},
    {51, '3', '+', '^'},     {52, '4', '!', 0},      {53, '5', '%', 0},     {54, '6', '/', '$'},
    {55, '7', '=', 0},       {56, '8', '(', 0},      {57, '9', ')', 0},     {186, 0xE9, 0xC9, '$'},
    {187, 0xF3, 0xD3, 0xF3}, {188, ',', '?', ';'},   {189, '-', '_', '*'},  {190, '.', ':', '>'},
    {191, 0xFC, 0xDC, 0xFC}, {192, 0xF6, 0xD6, 0xF6}, {219, 0xF5, 0xD5, 0xF7}, {220, 0xFB, 0xDB, 0xA4},
    {221, 0xFA, 0xDA, 0xD7}, {222, 0xE1, 0xC1, 0xDF},
};

char letter_alt(char upper) {
  switch (upper) {
    case 'B': return '{';
    case 'C': return '&';
    case 'F': return '[';
    case 'G': return ']';
    case 'M': return '<';
    case 'N': return '}';
    case 'Q': return '\\';
    case 'V': return '@';
    case 'W': return '|';
    case 'X': return '#';
    case 'Y': return '>';
    default: return 0;
  }
}

}  // namespace

char key_to_char(int key, int shift, int alt) {
  // Num7 (103) becomes 55, the '7' row.
  if (key >= 96 && key <= 105) key -= 48;  // the number pad types digits
  // Shift returns the code itself (65 gives 'A') and takes precedence over alt. Plain adds 32,
  // giving 'a'.
  if (key >= 65 && key <= 90) {
    if (shift) return static_cast<char>(key);
    if (alt) return letter_alt(static_cast<char>(key));
    return static_cast<char>(key + 32);
  }
  for (const char_row& row : CHAR_TABLE)
    if (row.key == key) return static_cast<char>(shift ? row.shift : alt ? row.alt : row.plain);
  return 0;
}

// When the key's character message follows, that message supplies the character, so this returns 0
// rather than typing it twice.
char key_typed_char(int key, int shift, int alt) {
  return input.char_message_follows ? 0 : key_to_char(key, shift, alt);
}
