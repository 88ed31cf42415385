#pragma once
// The four back-end factories and the way each one builds its record.
#include <new>

#include "engine/mox23.h"

mox23_engine* create_gl_engine();
mox23_engine* create_gl_ns_engine();
mox23_engine* create_dx9_engine();
mox23_engine* create_dx9_ns_engine();

// An output procedure that prints nothing: the record's log until the game
// hands over its console print.
int no_log(const char* format, ...);

// Builds a record from one back-end's seven implementation classes. Objects
// are made in the order window, texture, shader, input, sprite, render, text
// and get their back-pointer in the same order. A failed allocation leaves
// its field null.
template <class Window, class Texture, class Shader, class Input, class Sprite, class Render,
          class Text>
mox23_engine* build_engine_record() {
  mox23_engine* e = new (std::nothrow) mox23_engine;
  if (!e) return nullptr;
  e->log = no_log;
  e->window = new (std::nothrow) Window;
  e->texture = new (std::nothrow) Texture;
  e->shader = new (std::nothrow) Shader;
  e->input = new (std::nothrow) Input;
  e->sprite = new (std::nothrow) Sprite;
  e->render = new (std::nothrow) Render;
  e->text = new (std::nothrow) Text;
  if (e->window) e->window->engine = e;
  if (e->texture) e->texture->engine = e;
  if (e->shader) e->shader->engine = e;
  if (e->input) e->input->engine = e;
  if (e->sprite) e->sprite->engine = e;
  if (e->render) e->render->engine = e;
  if (e->text) e->text->engine = e;
  return e;
}
