// A two-socket server's slot on its own: the events of its life in the
// orders they can come, what state each leaves it in and whether the
// client's connections are closed.
#include "network_test_support.h"

#include "core/network/core_link_slot.h"

namespace {

using state = link_slot::state;

// The four things that can happen to a slot: the caller hands it a client's two connections, the
// client is found gone, the slot is told, or the caller closes it. The lives below show that
// `tell` works from `serving` or `left`, and that `client_left` works only from `serving`.
enum class event { hand_out, client_left, tell, close };

// One event and what must hold after it: the slot's state, and whether both sockets it was handed
// are still open.
struct step {
  event what;
  state after;
  bool connections_open;
};

// A named run of steps, played on a fresh slot.
struct life {
  const char* what;
  std::vector<step> steps;
};

class slot_life : public core_net_test {
 protected:
  // Whether a handle is still one of the layer's open sockets.
  static bool open(SOCKET s) {
    // `FIONBIO` can only be set on a handle that is still a socket, so a closed one fails here.
    // The call also leaves a live socket non-blocking.
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
  }
};

TEST_F(slot_life, EachEventLeavesItsState) {
  const life lives[] = {
      {"a client that plays and is closed",
       {{event::hand_out, state::serving, true}, {event::close, state::free, false}}},
      {"a client found gone by a send, then told, then closed",
       {{event::hand_out, state::serving, true},
        {event::client_left, state::left, false},
        {event::tell, state::told, false},
        {event::close, state::free, false}}},
      {"a client found gone by a receive",
       {{event::hand_out, state::serving, true}, {event::tell, state::told, false}}},
      {"a told slot waits for the caller's close before a newcomer has it; the newcomer's close is a kick",
       {{event::hand_out, state::serving, true},
        {event::tell, state::told, false},
        {event::close, state::free, false},
        {event::hand_out, state::serving, true},
        {event::close, state::free, false}}},
      {"a left slot not yet told is closed by the caller",
       {{event::hand_out, state::serving, true},
        {event::client_left, state::left, false},
        {event::close, state::free, false}}},
      {"events that find nothing to do",
       {{event::tell, state::free, false},
        {event::client_left, state::free, false},
        {event::close, state::free, false},
        {event::hand_out, state::serving, true},
        {event::tell, state::told, false},
        {event::client_left, state::told, false},
        {event::tell, state::told, false}}},
  };
  // Each life starts from a new slot, which must be `free` and `open`.
  for (const life& l : lives) {
    SCOPED_TRACE(l.what);
    link_slot slot;
    EXPECT_EQ(slot.now(), state::free);
    EXPECT_TRUE(slot.open());
    SOCKET first = INVALID_SOCKET, second = INVALID_SOCKET;
    for (const step& s : l.steps) {
      switch (s.what) {
        case event::hand_out:
          // Two unconnected sockets are enough: the test only checks whether the slot closes them.
          first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
          second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
          // A slot is only handed out while it is `free`.
          ASSERT_TRUE(slot.open());
          slot.hand_out(first, second);
          break;
        case event::client_left:
          slot.client_left();
          break;
        case event::tell:
          slot.tell();
          break;
        case event::close:
          slot.close();
          break;
      }
      EXPECT_EQ(slot.now(), s.after);
      // `open()` holds exactly in `free`. A `told` slot is therefore not open, which is why the
      // fourth life needs the caller's close before a newcomer can have it.
      EXPECT_EQ(slot.open(), s.after == state::free);
      // Until the first hand-out there are no sockets to check, as in the life that begins with
      // `tell` on a free slot.
      if (first == INVALID_SOCKET) continue;
      EXPECT_EQ(open(first), s.connections_open);
      EXPECT_EQ(open(second), s.connections_open);
      // While the connections are open, `outgoing` gives the first socket and `incoming` the
      // second; after they are closed, both read 0.
      EXPECT_EQ(slot.outgoing(), s.connections_open ? first : 0);
      EXPECT_EQ(slot.incoming(), s.connections_open ? second : 0);
    }
    // Lives that stop at `told` are brought back to `free` here.
    slot.close();
  }
}

}  // namespace
