#pragma once
// The drop-down console's line: the keys typed into it, and the line kept
// for the up arrow.

constexpr int INPUT_LINE_SIZE = 64;

// The console's input line.
const char* con_input_line();

// One key of console input (Windows virtual-key code).
void con_input_char(int key, int shift, int alt);
// One typed character appended to the input line (0 and a full line: nothing).
void con_input_text(char c);
void con_remember_line(const char* line);

