// Stand-ins for the window side of the game in the tests: message boxes and
// the quit request are recorded instead of shown.
#include "game/tests/support/fake_window.h"

std::vector<std::string> boxes;
int quit_requests = 0;

void game_msgbox(const char* text) { boxes.push_back(text ? text : ""); }
void game_quit() { quit_requests++; }
