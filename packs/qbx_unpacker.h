#pragma once
// What the pack library and its helper program qbx_unpack say to each other.
// Every access to a pack's content runs in the helper (UnRAR walks headers
// and unpacks there): a damaged pack that makes UnRAR crash, or run wild,
// takes only the helper down, and the library answers that pack's request
// with an error line.
//
// A request: one byte naming the operation, then the pack (its whole path on
// this machine), the entry's name and the password, each ended by a zero
// byte. Every reply begins with a code (int32) and a reason (text ended by a
// zero byte, empty unless the code is a failure); what follows depends on the
// operation:
//   count:  int32, the entries counted (those read before a failure too);
//   names:  uint32 n, then n names (game paths), each ended by a zero byte;
//   find:   uint64, the entry's unpacked size from its header (when found);
//   unpack: uint64, the size (when sending or too large); after
//           qbx_sending the data in pieces (uint32 length, then the bytes),
//           a length of 0, and a final code and reason as at the start.
#include <cstdint>

enum qbx_operation : char { qbx_op_count = 'c', qbx_op_names = 'n', qbx_op_find = 'f', qbx_op_unpack = 'u' };

constexpr int32_t qbx_done = 0,            // done; found; unpacked whole
    qbx_sending = 1,                       // the entry's data follows
    qbx_cannot_open = 2,                   // the pack does not open (reason)
    qbx_unreadable = 3,                    // its headers or data are damaged (reason)
    qbx_not_found = 4,                     // no entry of that name
    qbx_too_large = 5,                     // larger than qbx_file_limit
    qbx_size_differs = 6,                  // the data runs past or short of its header
    qbx_cannot_keep = 7;                   // the receiver could not keep the data

// The helper's side: answers one request on `fd` (the password is already
// handed to UnRAR's callback). False when the reply could not be sent.
bool qbx_unpacker_answer(char operation, const char* pack, const char* name, int fd);
