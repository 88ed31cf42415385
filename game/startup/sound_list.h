#pragma once
// The game's own sounds, listed in game\sounds one name a line, read into the
// sound sheet at start-up; the objects that play them find them there.

// Entries of the sound sheet the game makes.
constexpr int kSoundSheetEntries = 512;

// Entries the list leaves free for the sounds the game needs later: the menu
// clicks, every race's music and engine. Names of the list beyond the rest
// are not loaded (they load when an object first plays them, as any sound).
constexpr int kSoundsKeptFree = 64;

// Makes the sheet and loads the list's sounds into it: each name once; a
// name the sheet refuses (missing, too long, unreadable) takes no entry.
// Names beyond the list's share of the sheet are refused with one warning
// that names the list.
void sound_list_load(const char* list);
