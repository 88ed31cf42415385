#pragma once
#include <windows.h>

#include <string>

// Start-up: 1 on success, 0 on a failure that has already been reported.
int game_init(HINSTANCE instance, const char* command_line);

// Writes a fixed text into the file; 1 when it was stored, else 0 with the
// reason in `why` when given.
int dmgWriteTest(const char* file_name, std::string* why = nullptr);

// Takes one message per pass and runs a frame whenever the queue is empty,
// until the quit message arrives.
void game_message_loop();

// Shows the cursor, stops sound and packs and lets the two libraries go.
void game_shutdown();
