// Starting and stopping the pack system: version check, the fifteen pack
// procedures bound by name, scratch file, password and pack list.
#include "core/core_packs.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/text_utils.h"
#include "core/core_globals.h"

core_pack_procs core_qbx;

namespace {

constexpr uint32_t MIN_PACK_VERSION = 0xBAFD1140u;

// The password of the game's packs. It is a setting: the environment variable
// MOX_PACK_PASSWORD replaces this default, which the build defines once for
// the core and the demo pack. It is never printed.
constexpr char DEFAULT_PACK_PASSWORD[] = MOX_DEFAULT_PACK_PASSWORD;

template <typename T>
void bind(T& slot, const char* name) {
  slot = reinterpret_cast<T>(qbx_getProcAddress(name));
}

}  // namespace

const char* core_pack_password() {
  const char* configured = getenv("MOX_PACK_PASSWORD");
  return (configured && *configured) ? configured : DEFAULT_PACK_PASSWORD;
}

const char* core_scratch_file() { return core_server_mode ? "base2\\cache.tmp" : "base\\cache.tmp"; }

MOX_EXPORT void core_check_pack_version(uint32_t version) {
  if (version < MIN_PACK_VERSION)
    core_fatal(va_format("FATAL ERROR! Too old version of QBX_lib.dll!\nRequired version is %X, but you have version %X!",
                         MIN_PACK_VERSION, version));
}

int core_init_packs() {
  const uint32_t version = qbx_getVersion();
  core_check_pack_version(version);
  core_output("^2QBX: version of QBX_lib.dll is %X", version);

  bind(core_qbx.getfilename, "qbx_getfilename");
  bind(core_qbx.existsfile, "qbx_existsfile");
  bind(core_qbx.setconsoleadd, "qbx_setconsoleadd");
  bind(core_qbx.settemp, "qbx_settemp");
  bind(core_qbx.clearlist, "qbx_clearlist");
  bind(core_qbx.init, "qbx_init");
  bind(core_qbx.setpass, "qbx_setpass");
  bind(core_qbx.listingfiles, "qbx_listingfiles");
  bind(core_qbx.fopen, "qbx_fopen");
  bind(core_qbx.fclose, "qbx_fclose");
  bind(core_qbx.fseek, "qbx_fseek");
  bind(core_qbx.ftell, "qbx_ftell");
  bind(core_qbx.fsize, "qbx_fsize");
  bind(core_qbx.freadln, "qbx_freadln");
  bind(core_qbx.dirfiles, "qbx_dirfiles");

  core_qbx.setconsoleadd(core_output);
  core_qbx.settemp(core_scratch_file(), "");
  core_qbx.setpass(core_pack_password());

  // Every list started lives until the process ends, even once donePacks
  // has forgotten it: files read from it may still be in use.
  static auto* started = new std::vector<qbx_packlist*>;
  qbx_packlist* list = started->emplace_back(new qbx_packlist());
  core_qbx.clearlist(list);
  list->folder = core_server_mode ? "base2\\" : "base\\";
  list->extension = "qbx";
  core_qbx.init(list);
  core_pack_list = list;
  return 1;
}

void core_done_packs() {
  file_clear(core_scratch_file());
  core_pack_list = nullptr;
}
