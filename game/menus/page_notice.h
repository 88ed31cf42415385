#pragma once
// A notice the game writes on a menu page, beside the page's own items and
// hiding none of them: what Save settings did, or why a race result was not
// saved. A failure's notice stays while its page is shown; a success's goes
// with the next click on the menus too. Another page takes either away.
#include <string>

// The notice for the page of menu level `level`; the byte 0xA4 breaks its
// lines, "^" and a digit colour them.
void page_notice_set(int level, const std::string& text, bool failure);

// The notice for the page on show while the menus are up: what a command run
// from that page did (Save settings, a race picked from the list). Nothing
// while a race is on show.
void page_notice_on_shown_page(const std::string& text, bool failure);

// The notice of the page on show, "" when it has none (read by tests).
std::string page_notice_shown();

// The input step: a click on the menus takes a success's notice away.
void page_notice_click();

// The frame, while the menus are up: draws the notice on its page; one whose
// page has been shown and left is taken away.
void page_notice_draw();
