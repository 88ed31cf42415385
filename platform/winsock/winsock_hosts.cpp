// Host names, dotted addresses and byte order.
#include <cstring>
#include <string>
#include <vector>

#include "platform/winsock/posix_net.h"
#include "platform/winsock/winsock_state.h"

namespace {

// What gethostbyname returns: Winsock keeps one entry per thread, valid
// until the thread's next look-up.
struct host_entry {
  hostent entry{};
  std::string name;
  std::vector<uint32_t> addresses;
  // Points into addresses and ends with a null, so it is rebuilt whenever addresses is replaced.
  std::vector<char*> address_list;
  // An empty alias list: just the terminating null.
  char* no_aliases[1] = {nullptr};
};

thread_local host_entry last_host;
// 16 bytes hold the longest dotted address, 15 characters, with its terminator; each call in the
// thread overwrites it.
thread_local char dotted_text[16];

u_short swap16(u_short v) {
  // Lays the high byte first in memory whatever the host's order: 0x1234 gives 0x12 then 0x34. The
  // same function therefore serves both directions.
  const unsigned char bytes[2] = {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  u_short out;
  std::memcpy(&out, bytes, sizeof out);
  return out;
}

ULONG swap32(ULONG v) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                  static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  ULONG out;
  std::memcpy(&out, bytes, sizeof out);
  return out;
}

}  // namespace

struct hostent* WINAPI mox_ws_gethostbyname(const char* name) {
  if (!ws_started()) return ws_fail(WSANOTINITIALISED), nullptr;
  if (!name) return ws_fail(WSAEFAULT), nullptr;
  std::vector<uint32_t> found;
  if (!px_lookup(name, found)) return ws_fail(WSAHOST_NOT_FOUND), nullptr;

  // The thread's single entry is reused, so a pointer from an earlier call now shows this look-up.
  host_entry& h = last_host;
  h.name = name;
  h.addresses = std::move(found);
  h.address_list.clear();
  for (auto& a : h.addresses) h.address_list.push_back(reinterpret_cast<char*>(&a));
  h.address_list.push_back(nullptr);
  h.entry.h_name = h.name.data();
  h.entry.h_aliases = h.no_aliases;
  h.entry.h_addrtype = AF_INET;
  h.entry.h_length = 4;
  h.entry.h_addr_list = h.address_list.data();
  return &h.entry;
}

int WINAPI mox_ws_gethostname(char* name, int namelen) {
  if (!ws_started()) return ws_fail(WSANOTINITIALISED);
  if (!name || namelen <= 0) return ws_fail(WSAEFAULT);
  char own[256] = {};
  // own starts zeroed and is offered one byte less than its size, so it always stays terminated.
  if (px_hostname(own, sizeof own - 1) != 0) return ws_fail_errno();
  size_t length = std::strlen(own);
  // A 5-character name needs namelen of at least 6.
  if (length + 1 > static_cast<size_t>(namelen)) return ws_fail(WSAEFAULT);
  std::memcpy(name, own, length + 1);
  return 0;
}

ULONG WINAPI mox_ws_inet_addr(const char* text) {
  uint32_t addr;
  // A null or unparsable text gives INADDR_NONE.
  if (!text || !px_parse_dotted(text, &addr)) return INADDR_NONE;
  return addr;
}

char* WINAPI mox_ws_inet_ntoa(struct in_addr in) {
  std::string text = px_dotted(in.s_addr);
  std::strncpy(dotted_text, text.c_str(), sizeof dotted_text - 1);
  dotted_text[sizeof dotted_text - 1] = '\0';
  return dotted_text;
}

u_short WINAPI mox_ws_htons(u_short value) { return swap16(value); }
u_short WINAPI mox_ws_ntohs(u_short value) { return swap16(value); }
ULONG WINAPI mox_ws_htonl(ULONG value) { return swap32(value); }
ULONG WINAPI mox_ws_ntohl(ULONG value) { return swap32(value); }
