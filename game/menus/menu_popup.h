#pragma once
// Messages the game shows over the menus as menu popups: the popup's items
// live in the menu files; the game opens it, and the player's next click
// closes it, so the menus never stay behind a popup the menu files lack.

// Shown when the settings could not be saved.
constexpr int MENU_POPUP_SAVE_FAILED = 40;
// Shown when a race result could not be saved.
constexpr int MENU_POPUP_RESULT_NOT_SAVED = 41;

// Opens the popup over the current page; while the menus are away it waits
// and opens over the page they come back with.
void menu_popup_open(int popup);

// The input step: a popup that waits opens once the menus are up.
void menu_popup_open_waiting();

// One mouse click through the menus (0 left, 1 right); closes a popup the
// game opened before this click.
void menu_click(int button);
