#pragma once
// A window of a test class whose procedure records every message it gets.
#include <windows.h>

#include <SDL.h>

#include <vector>

struct seen_message {
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

class test_window {
 public:
  explicit test_window(DWORD style = WS_OVERLAPPEDWINDOW, int width = 320, int height = 240);
  ~test_window();

  HWND hwnd() const { return hwnd_; }
  Uint32 sdl_id() const;
  // Pumps the queue dry, dispatching every message; returns what arrived,
  // optionally only the given kinds.
  std::vector<seen_message> drain(std::vector<UINT> only = {});

  static std::vector<seen_message> log;

 private:
  HWND hwnd_ = nullptr;
};
