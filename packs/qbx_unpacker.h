#pragma once
// The helper program's side of the pack library (qbx_protocol.h): answers
// requests with UnRAR. It runs in qbx_unpack only, never in the game.
#include "common/helper_process.h"
#include "packs/qbx_protocol.h"

// Answers one request on `out` and flushes it (the password is already
// handed to UnRAR's callback). False when the reply could not be sent.
bool qbx_unpacker_answer(const qbx_request& request, helper_writer& out);
