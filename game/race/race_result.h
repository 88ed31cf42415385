#pragma once
// The player's result in the configuration file. At the finish the run, and
// a record it sets, are written into base\config.cfg at once, so that they
// outlast the game however it is left. A result that cannot be written
// (a full disk, a file the game may not replace) stays owed: the player is
// told on screen, and the next save writes it (a later finish, Save
// settings or /savecfg, leaving the game).

// Writes the run (and the record with it) and whatever an earlier finish
// still owes; on failure says so and keeps it owed.
void result_keep(bool new_record);

// The whole configuration has been written: nothing is owed any more.
void result_written_with_config();

// Leaving the game: an owed result is written now; one that still cannot
// be written is told in a message box.
void result_write_owed();

// Whether a result waits to be written.
bool result_owed();
