/*
 * Carries out the slot transitions. client_left acts only while serving, tell acts on any slot
 * that is not free, and close acts on every state. Each of these closes both stored sockets.
 */
#include "core/core_link_slot.h"

void link_slot::hand_out(SOCKET first, SOCKET second) {
  first_ = first;
  second_ = second;
  state_ = state::serving;
}

void link_slot::close_connections() {
  net_close(first_);
  net_close(second_);
}

void link_slot::client_left() {
  if (state_ != state::serving) return;
  close_connections();
  state_ = state::left;
}

void link_slot::tell() {
  if (state_ == state::free) return;
  close_connections();
  state_ = state::told;
}

void link_slot::close() {
  close_connections();
  state_ = state::free;
}
