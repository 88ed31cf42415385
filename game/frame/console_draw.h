#pragma once
// Drawing the drop-down console.

// Draws the console from log line `scroll` on: the log's lines and the line
// being typed.
void con_draw(int scroll);
