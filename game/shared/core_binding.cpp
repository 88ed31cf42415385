/*
 * Fills corep at start-up by asking the core for each procedure by its field's name, then fills
 * packfile's procedures. packfile.fopen is copied from corep, and the others are found through the
 * pack library's own lookup, itself just bound from the core. Anything that calls through corep or
 * packfile needs core_bind_all to have run first.
 */
#include "game/shared/core_binding.h"

#include "game/shared/packfile.h"

core_bindings corep{};

namespace {
// The table hands out untyped procedures: each takes the type of its slot
// here, the one type the core declares for it and checks against it.
template <typename T>
void bind(core_mox2* core, T& slot, const char* name) {
  // The untyped address is cast to the slot's own type, so the slot's declaration fixes the
  // signature it is called with.
  slot = reinterpret_cast<T>(core->getProcAddress(name));
}
template <typename T>
void bind_pack(T& slot, const char* name) {
  // When the pack lookup was not bound, each pack slot is set to null.
  slot = corep.core_qbx_getprocaddress ? reinterpret_cast<T>(corep.core_qbx_getprocaddress(name)) : nullptr;
}
}  // namespace

void core_bind_all(core_mox2* core) {
// #name makes the name asked for exactly the field's name, so renaming a field changes the lookup.
#define B(name) bind(core, corep.name, #name)
  B(new_root); B(new_skybox2); B(new_water); B(new_heightmap); B(new_snd); B(new_sndloop);
  B(new_plane); B(new_decor); B(new_static); B(new_kdx_mark); B(new_kdx_car);
  B(new_kdx_raceorder); B(new_kdx_ai);
  B(network3_cleanup); B(network3_client_connect); B(network3_client_disconnect);
  B(network3_client_select); B(network3_client_send); B(network3_client_recv);
  B(core_existsfile); B(core_listingfiles); B(core_numfonts); B(core_render_blend);
  B(core_modellib_get); B(core_getobjname); B(core_setlastfilescreen); B(core_qbx_fopen);
  B(core_qbx_dirfiles); B(core_qbx_getprocaddress);
  B(snd_reversechannels); B(snd_sheet_create); B(snd_sheet_add); B(snd_sheet_destroy);
  B(blink_get); B(blink_setattr); B(blink_proc); B(stopper_get); B(stopper_setattr); B(stopper_proc);
#undef B
  // This must follow the B lines: it copies core_qbx_fopen, and bind_pack needs
  // core_qbx_getprocaddress.
  packfile.fopen = corep.core_qbx_fopen;
  bind_pack(packfile.fclose, "qbx_fclose");
  bind_pack(packfile.fseek, "qbx_fseek");
  bind_pack(packfile.ftell, "qbx_ftell");
  bind_pack(packfile.fsize, "qbx_fsize");
  bind_pack(packfile.freadln, "qbx_freadln");
}
