// The process entry: start-up, the message loop, shut-down.
#include <windows.h>

#include "common/exit_status.h"
#include "game/startup/game_window.h"
#include "game/startup/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
  if (!game_init(instance, command_line)) {
    game_msgbox("Failed to init game!");
    ExitProcess(kExitStopped);
  }
  game_message_loop();
  game_shutdown();
  return 0;
}
