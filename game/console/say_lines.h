#pragma once
// Say lines: short messages stacked at the top left that go after their time.
#include <cstdint>

struct sayline_t {
  uint8_t sentinel = 0;  // 1 for the list head: never drawn, aged or removed
  char text[255] = {};
  uint32_t last_tick = 0;
  int32_t remaining = 0;  // milliseconds left
  sayline_t* next = nullptr;
};

// The constructor: a node that is not the sentinel copies the text, prints it
// to the log as plain text and starts its time.
void sayline_init(sayline_t* node, const char* text, int32_t ms, uint8_t sentinel);
void sayline_append(sayline_t* head, sayline_t* node);

// Draws, ages and prunes the list; the first line at `top`, each next one
// 18 units below.
void sayline_draw(sayline_t* head, float top = 18);

// The game's list.
extern sayline_t say_head;

// Adds a say line to the game's list.
void say(const char* text, int32_t ms);

// The engine's clock, 0 before the engine exists.
uint32_t game_now();
