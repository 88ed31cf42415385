#pragma once
// What the game's process is set up with before WinMain runs (main() in
// winmain.cpp calls this); every benchmark sets up its process with the same
// call, so that what it measures is what the game does.
//
// The C library hands freed memory at the top of its heap back to the system
// once more than a threshold lies free there, and raises that threshold only
// after the first large block is freed. A driver that makes and frees a few
// hundred KiB in every draw then has its memory handed back and faulted in
// afresh in every frame, or not, depending on what the process freed before.
// The thresholds are fixed, above what a frame makes and frees, so every run
// behaves alike from the first frame.
void setup_game_process();
