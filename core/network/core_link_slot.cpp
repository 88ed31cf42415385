/*
 * Carries out the state changes the header charts: receive and transmit detect the end on the
 * socket and move a serving slot to told or left, closing its connections before the state
 * changes.
 */
#include "core/network/core_link_slot.h"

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

int link_slot::receive(char* buffer, int size, bool& found_end) {
  found_end = false;
  switch (state_) {
    case state::free:
      return SOCKET_ERROR;
    case state::left:
    case state::told:
      // A left or told slot keeps answering 0 until the caller's close, and a left one becomes
      // told here.
      tell();
      return 0;
    case state::serving:
      break;
  }
  const int got = recv(incoming(), buffer, size, 0);
  if (!net_recv_ended(got, size)) return got;
  found_end = true;  // closed or reset: either way the caller reads the end
  tell();
  return 0;
}

int link_slot::transmit(const char* data, int length, bool& found_end) {
  found_end = false;
  if (state_ != state::serving) return SOCKET_ERROR;
  const int sent = send(outgoing(), data, length, 0);
  found_end = net_send_ended(sent);
  // Left, not told: the caller learns of it at its next receive.
  if (found_end) client_left();
  return sent;
}
