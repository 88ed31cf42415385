// qbx_unpack: the pack library's helper program, in which UnRAR reads packs,
// so that a damaged pack that makes it crash or run wild takes only this
// program down. The library starts it from its own folder and sends it one
// request after another on standard input; it answers each on standard
// output (qbx_protocol.h) and ends when its input ends or makes no sense.
#include <algorithm>
#include <cstdlib>

#include "common/helper_process.h"
#include "packs/qbx_procs.h"
#include "packs/qbx_protocol.h"
#include "packs/qbx_unpacker.h"

// Under AddressSanitizer: UnRAR crashing on a damaged pack is how this
// program is meant to fail, and the library starts another. Its report is
// left unsymbolized (starting the symbolizer for each crash took seconds, a
// few times per pack); ASAN_OPTIONS=symbolize=1 still asks for it.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() { return "symbolize=0"; }

int main() {
  helper_reader in(0);
  helper_writer out(1);
  qbx_request request;
  for (qbx_record kind; qbx_receive_kind(in, kind) && kind == qbx_record::request;) {
    if (!qbx_receive(in, request)) break;
    qbx_setpass(request.password.c_str());
    std::fill(request.password.begin(), request.password.end(), '\0');
    if (!qbx_unpacker_answer(request, out)) break;
  }
  // Ended at once: what a leak checker would add on the way out is not the
  // library's concern.
  std::_Exit(0);
}
