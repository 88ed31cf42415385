#pragma once
// One slot of a server's table (NW, NW2, NW3): its client's connections and
// what has become of the client. A client that leaves, with a close or a
// reset, is reported to the caller as a receive of 0, and the slot belongs
// to that client until the caller closes it: a caller may make that close at
// the end of its frame, after the frame's accept, so a newcomer never takes
// a slot whose close is still owed.
//
//   free    --hand_out-->     serving
//   serving --client_left-->  left      a send met the end; the caller not told yet
//   left    --tell-->         told      a receive gives the caller 0
//   serving --tell-->         told      a receive met the end and gives 0
//   any     --close-->        free      the caller's close (a kick when serving)
//
// A poll of a left or told slot answers 1 and a receive 0, until the slot is
// closed. The connections of a client that left are closed as soon as the
// layer finds it gone, so a close owed for it finds nothing to close.
#include <cstdint>

#include "core/network/core_network_common.h"

class link_slot {
 public:
  enum class state : uint8_t { free, serving, left, told };

  state now() const { return state_; }
  // Whether a newcomer may have it.
  bool open() const { return state_ == state::free; }
  // The connection the server sends on (a two-socket client's port-1
  // connection) and the one it receives on (its port-2 connection); NW's
  // links are one connection both ways. 0 unless serving.
  SOCKET outgoing() const { return first_; }
  SOCKET incoming() const { return second_ ? second_ : first_; }

  // NW hands out one connection, NW2 and NW3 two.
  void hand_out(SOCKET first, SOCKET second = 0);
  // The client has left: its connections are closed.
  void client_left();
  // The caller learns that the client has left (closing its connections if
  // it was still being served).
  void tell();
  void close();

  // A receive on the incoming connection: the socket's result while the
  // client stays; 0 once it has left (a close or a reset alike), which tells
  // the caller. `found_end` says whether this receive found it gone.
  // SOCKET_ERROR for a free slot.
  int receive(char* buffer, int size, bool& found_end);
  // A send on the outgoing connection: the socket's result; SOCKET_ERROR
  // unless serving. `found_end` says whether the send found the client gone.
  int transmit(const char* data, int length, bool& found_end);

 private:
  void close_connections();

  SOCKET first_ = 0;
  SOCKET second_ = 0;
  state state_ = state::free;
};
