#pragma once
// The input step of a frame.

// Menu clicks, then the race's keys, then the releases held back for this
// frame; last a popup that waited for the menus opens, so that the next
// click, not one that came with this frame, closes it.
void game_input_proc();
