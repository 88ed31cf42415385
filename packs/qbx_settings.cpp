#include "common/text_utils.h"
#include "packs/qbx_procs.h"

namespace {
int qbx_silent(const char*, ...) { return 0; }
}  // namespace

mox_output_proc qbx_output = qbx_silent;
const char* qbx_scratch_file = "qbx_cache.tmp";
const char* qbx_dest_folder = "";
char qbx_password[256] = {};

void qbx_setConsoleadd(mox_output_proc output) { qbx_output = output ? output : qbx_silent; }

void qbx_setTemp(const char* scratch_file, const char* dest_folder) {
  // The caller keeps both strings alive; the library keeps only the pointers.
  qbx_scratch_file = scratch_file ? scratch_file : "";
  qbx_dest_folder = dest_folder ? dest_folder : "";
}

void qbx_setpass(const char* password) {
  str_copy_pad(password, qbx_password, sizeof qbx_password);  // cut at 255, never printed
}
