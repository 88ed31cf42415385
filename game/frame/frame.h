#pragma once
// One frame of the message loop, the rendering pass and the loading screens.

// The steps of a frame in order: light, blinker, cursor, input, rendering.
void game_frame();

// Draws the 3-D world and the 2-D layer and presents the picture.
void game_render_frame();

// Loading screens, drawn while files load.
void game_loadscreen_file(const char* file_name);
void game_loadscreen_console();
void game_loadscreen_print(const char* text);
