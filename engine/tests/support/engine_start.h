#pragma once
// Starting an engine record the way the game does, for tests and
// benchmarks that draw through a real back-end on a virtual screen.
#include <windows.h>

#include <cstdint>

#include "engine/mox23.h"

// Fills the public fields the game fills (45-degree field of view, 32-bit
// colour at 60 Hz without vertical sync, near 0.1, far 10000), makes the
// window and initialises the interfaces in the game's order: window, shader,
// texture, sprite, render, text. Fields the caller set beforehand (filters,
// texture format, log) are kept. False when the window is not made or an
// init that reports its result fails.
inline bool start_like_game(mox23_engine* e, uint32_t width, uint32_t height, const char* title) {
  if (!e) return false;
  e->render->base_fov = e->render->fov = 45.0f;
  mox23_window* w = e->window;
  w->width = width, w->height = height;
  w->bpp = 32, w->refresh = 60, w->vsync = 0;
  w->title = title;
  w->wndproc = DefWindowProcA;
  w->znear = 0.1f, w->zfar = 10000.0f;
  w->hwnd = w->create_window();
  if (!w->hwnd || w->init() != 1) return false;
  if (e->shader->init() != 1 || e->texture->init() != 1) return false;
  e->sprite->init();
  e->render->init();
  e->text->init();
  return true;
}
