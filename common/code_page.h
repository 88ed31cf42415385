#pragma once
// Code page 1250 (Central European), the game's text encoding, to and from
// Unicode: for the platform layer's windows and keys, and for the tools that
// draw the game's fonts.
#include <cstdint>
#include <string>

// 0xFFFD for the bytes the code page leaves unassigned.
uint32_t cp1250_to_unicode(unsigned char byte);
// -1 when the character has no byte.
int cp1250_from_unicode(uint32_t code_point);
std::string cp1250_to_utf8(const char* text);
