#pragma once
// The 2-D layer's projection under OpenGL: window pixels with the origin at
// the bottom left, on both matrix stacks so that the 3-D ones survive.
#include "engine/gl/gl_headers.h"

// Pushes both stacks, loads the pixel projection and an identity modelview;
// the modelview stack stays current.
inline void push_pixel_projection(GLdouble width, GLdouble height) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

inline void pop_pixel_projection() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
