// The core's procedure table: 112 names a client looks up with
// core_mox2::getProcAddress. Entries whose procedure is not part of the
// library yet carry their name and a null procedure.
#include "core/core_procs.h"

#include "common/text_utils.h"
#include "core/combat/combat_factories.h"
#include "core/core_api.h"
#include "core/core_factories.h"
#include "core/core_files.h"
#include "core/network/core_network.h"
#include "core/racing/racing_factories.h"
#include "core/sound/core_sheet.h"
#include "core/sound/core_sound.h"
#include "core/world/world_draw.h"
#include "core/world/world_names.h"
#include "core/world/scenery_factories.h"
#include "packs/qbx_lib.h"

// Each entry stores the procedure's address cast to the one shared type core_proc, whatever its
// real signature. A client must cast the looked-up pointer back to that exact signature before
// calling it, because calling through any other function type is undefined in C++. The macro is
// undefined again right after the table, so the short name does not reach later code.
#define P(f) reinterpret_cast<core_proc>(&f)

// Each entry's position is its index, shown in the trailing comments. core_proc_list prints the
// names in this order, and core_proc_lookup returns the first match, so the order decides which
// procedure a repeated name would give. Entry 44 is the only one whose name differs from the
// procedure it holds: "core_qbx_getprocaddress" gives the pack library's qbx_getProcAddress. The
// names are the lookup keys, so renaming an entry changes what clients must ask for.
core_proc_entry core_procs[CORE_PROC_COUNT] = {
    {"new_root", P(new_root)},  // 0
    {"new_snd", P(new_snd)},  // 1
    {"new_sndloop", P(new_sndloop)},  // 2
    {"new_snd3d", P(new_snd3d)},  // 3
    {"new_sndloop3d", P(new_sndloop3d)},  // 4
    {"new_npc", P(new_npc)},  // 5
    {"new_fragment", P(new_fragment)},  // 6
    {"new_rocket", P(new_rocket)},  // 7
    {"new_bullet", P(new_bullet)},  // 8
    {"new_vehicle", P(new_vehicle)},  // 9
    {"new_networkplayer", P(new_networkplayer)},  // 10
    {"new_heightmap", P(new_heightmap)},  // 11
    {"new_water", P(new_water)},  // 12
    {"new_skybox", P(new_skybox)},  // 13
    {"new_map_ms3d", P(new_map_ms3d)},  // 14
    {"new_wpn_world", P(new_wpn_world)},  // 15
    {"new_brick", P(new_brick)},  // 16
    {"new_killingsphere", P(new_killingsphere)},  // 17
    {"new_timedbomb", P(new_timedbomb)},  // 18
    {"new_headquarter", P(new_headquarter)},  // 19
    {"new_gate", P(new_gate)},  // 20
    {"new_plane", P(new_plane)},  // 21
    {"new_house", P(new_house)},  // 22
    {"new_statue", P(new_statue)},  // 23
    {"new_rpg_unit", P(new_rpg_unit)},  // 24
    {"new_rpg_building", P(new_rpg_building)},  // 25
    {"new_arrow", P(new_arrow)},  // 26
    {"new_decor", P(new_decor)},  // 27
    {"new_skybox2", P(new_skybox2)},  // 28
    {"new_static", P(new_static)},  // 29
    {"new_ship", P(new_ship)},  // 30
    {"new_rocket2", P(new_rocket2)},  // 31
    {"new_kdx_mark", P(new_kdx_mark)},  // 32
    {"new_kdx_car", P(new_kdx_car)},  // 33
    {"new_kdx_raceorder", P(new_kdx_raceorder)},  // 34
    {"new_kdx_ai", P(new_kdx_ai)},  // 35
    {"core_getobjname", P(core_getobjname)},  // 36
    {"core_getobjid", P(core_getobjid)},  // 37
    {"core_setservermode", P(core_setservermode)},  // 38
    {"core_setservertex", P(core_setservertex)},  // 39
    {"core_existsfile", P(core_existsfile)},  // 40
    {"core_listingfiles", P(core_listingfiles)},  // 41
    {"core_settemp", P(core_settemp)},  // 42
    {"core_numfonts", P(core_numfonts)},  // 43
    {"core_qbx_getprocaddress", P(qbx_getProcAddress)},  // 44
    {"core_qbx_fopen", P(core_qbx_fopen)},  // 45
    {"core_qbx_dirfiles", P(core_qbx_dirfiles)},  // 46
    {"core_gettimescale", P(core_gettimescale)},  // 47
    {"core_render_blend", P(core_render_blend)},  // 48
    {"core_modellib_get", P(core_modellib_get)},  // 49
    {"core_getlastfile", P(core_getlastfile)},  // 50
    {"core_setlastfilescreen", P(core_setlastfilescreen)},  // 51
    {"game_setgrav", P(game_setgrav)},  // 52
    {"game_setjump", P(game_setjump)},  // 53
    {"game_updateFOV", P(game_updateFOV)},  // 54
    {"game_setaddkill", P(game_setaddkill)},  // 55
    {"stopper_get", P(stopper_get)},  // 56
    {"stopper_setattr", P(stopper_setattr)},  // 57
    {"stopper_proc", P(stopper_proc)},  // 58
    {"blink_get", P(blink_get)},  // 59
    {"blink_setattr", P(blink_setattr)},  // 60
    {"blink_proc", P(blink_proc)},  // 61
    {"snd_reversechannels", P(snd_reversechannels)},  // 62
    {"snd_sheet_create", P(snd_sheet_create)},  // 63
    {"snd_sheet_add", P(snd_sheet_add)},  // 64
    {"snd_sheet_exists", P(snd_sheet_exists)},  // 65
    {"snd_sheet_get", P(snd_sheet_get)},  // 66
    {"snd_sheet_destroy", P(snd_sheet_destroy)},  // 67
    {"network_connect", P(network_connect)},  // 68
    {"network_close", P(network_close)},  // 69
    {"network_cleanup", P(network_cleanup)},  // 70
    {"network_host", P(network_host)},  // 71
    {"network_unhost", P(network_unhost)},  // 72
    {"network_getnextid", P(network_getnextid)},  // 73
    {"network_select_server", P(network_select_server)},  // 74
    {"network_select_serverclient", P(network_select_serverclient)},  // 75
    {"network_select_client", P(network_select_client)},  // 76
    {"network_accept", P(network_accept)},  // 77
    {"network_send_server", P(network_send_server)},  // 78
    {"network_send_client", P(network_send_client)},  // 79
    {"network_recv_server", P(network_recv_server)},  // 80
    {"network_recv_client", P(network_recv_client)},  // 81
    {"network2_cleanup", P(network2_cleanup)},  // 82
    {"network2_client_connect", P(network2_client_connect)},  // 83
    {"network2_client_disconnect", P(network2_client_disconnect)},  // 84
    {"network2_client_select", P(network2_client_select)},  // 85
    {"network2_client_send", P(network2_client_send)},  // 86
    {"network2_client_recv", P(network2_client_recv)},  // 87
    {"network2_server_host", P(network2_server_host)},  // 88
    {"network2_server_close", P(network2_server_close)},  // 89
    {"network2_server_getnextid", P(network2_server_getnextid)},  // 90
    {"network2_server_select_conn", P(network2_server_select_conn)},  // 91
    {"network2_server_select_recv", P(network2_server_select_recv)},  // 92
    {"network2_server_accept", P(network2_server_accept)},  // 93
    {"network2_server_send", P(network2_server_send)},  // 94
    {"network2_server_recv", P(network2_server_recv)},  // 95
    {"network2_server_closesocket", P(network2_server_closesocket)},  // 96
    {"network3_cleanup", P(network3_cleanup)},  // 97
    {"network3_client_connect", P(network3_client_connect)},  // 98
    {"network3_client_disconnect", P(network3_client_disconnect)},  // 99
    {"network3_client_select", P(network3_client_select)},  // 100
    {"network3_client_send", P(network3_client_send)},  // 101
    {"network3_client_recv", P(network3_client_recv)},  // 102
    {"network3_server_host", P(network3_server_host)},  // 103
    {"network3_server_close", P(network3_server_close)},  // 104
    {"network3_server_getnextid", P(network3_server_getnextid)},  // 105
    {"network3_server_select_conn", P(network3_server_select_conn)},  // 106
    {"network3_server_select_recv", P(network3_server_select_recv)},  // 107
    {"network3_server_accept", P(network3_server_accept)},  // 108
    {"network3_server_send", P(network3_server_send)},  // 109
    {"network3_server_recv", P(network3_server_recv)},  // 110
    {"network3_server_closesocket", P(network3_server_closesocket)},  // 111
};

#undef P

// Walks all CORE_PROC_COUNT entries in order, comparing names without regard to case, so
// "New_Root" and "NEW_ROOT" both give entry 0. A null name fails the check on every entry, so it
// falls through to the message box, which then shows an empty name.
core_proc core_proc_lookup(const char* name) {
  for (const core_proc_entry& e : core_procs)
    if (name && str_equal_nocase(e.name, name)) return e.proc;
  // Reached only when no entry matched. The box appears on every failed lookup, and the caller
  // still receives null, which it has to test before calling.
  core_message_box(va_format("Oh, no!\nOur process, called '%s' cannot be loaded.\n\nSorry, but there will be a crash... :(",
                             name ? name : ""));
  return nullptr;
}

// Copies each name character by character into one static buffer, with the separator before every
// name but the first. For example, separator ", " gives "new_root, new_snd, new_sndloop, ...", and
// a null separator runs the names together with nothing between them.
const char* core_proc_list(const char* separator) {
  // The buffer is shared by every call, so each call rebuilds it in place, and a pointer kept from
  // an earlier call then sees the new text.
  static char list[4096];
  const char* sep = separator ? separator : "";
  // Counts the characters written so far. It never passes sizeof list - 1, which keeps index 4095
  // free for the terminator.
  size_t used = 0;
  list[0] = '\0';
  // Once the text reaches 4095 characters, the inner copy takes no more characters. The list then
  // ends there, possibly in the middle of a name or separator, and the remaining entries add
  // nothing.
  for (int i = 0; i < CORE_PROC_COUNT; i++) {
    // An empty string takes the separator's place when i is 0, so n names give n - 1 separators.
    const char* parts[2] = {i > 0 ? sep : "", core_procs[i].name};
    for (const char* part : parts)
      for (const char* c = part; *c && used < sizeof list - 1; c++) list[used++] = *c;
  }
  // Terminates the text where copying stopped, whether it ran out of names or out of room.
  list[used] = '\0';
  return list;
}
