// The program's main(): hands over to WinMain as Windows would start it.
#include <dlfcn.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/win32/command_line.h"
#include "platform/win32/process_setup.h"

int main(int argc, char** argv) {
  setup_game_process();
  std::string line = win32_command_line(argc, argv);
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  HINSTANCE instance = static_cast<HINSTANCE>(dlopen(nullptr, RTLD_NOW));
  return WinMain(instance, nullptr, buffer.data(), SW_SHOWDEFAULT);
}
