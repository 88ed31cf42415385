#pragma once
// One slot of a two-socket server's table: its client's two connections and
// what has become of the client. A client that leaves, with a close or a
// reset, is reported to the caller as a receive of 0, and the slot may go to
// a newcomer only once the caller has been told:
//
//   free    --hand_out-->     serving
//   serving --client_left-->  left      a send met the end; the caller not told yet
//   left    --tell-->         told      a receive gives the caller 0
//   serving --tell-->         told      a receive met the end and gives 0
//   told    --hand_out-->     serving   a newcomer takes the slot
//   any     --close-->        free      closing what the slot holds
//
// A poll of a left or told slot answers 1 and a receive 0, until the slot is
// closed or handed out again. A caller's close of a told slot is the one it
// owes the client that left: it finds nothing to close.
#include <cstdint>

#include "core/core_network_common.h"

class link_slot {
 public:
  enum class state : uint8_t { free, serving, left, told };

  state now() const { return state_; }
  // Whether a newcomer may have it.
  bool open() const { return state_ == state::free || state_ == state::told; }
  // The client's port-1 connection (the server sends on it) and its port-2
  // connection (the server receives on it); 0 unless serving.
  SOCKET first() const { return first_; }
  SOCKET second() const { return second_; }

  void hand_out(SOCKET first, SOCKET second);
  // The client has left: its connections are closed.
  void client_left();
  // The caller learns that the client has left (closing its connections if
  // it was still being served).
  void tell();
  void close();

 private:
  void close_connections();

  SOCKET first_ = 0;
  SOCKET second_ = 0;
  state state_ = state::free;
};
