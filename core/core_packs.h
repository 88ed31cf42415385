#pragma once
// The pack system as the core starts it: the pack procedures bound by name
// and the scratch file of the current mode.
#include "packs/qbx_lib.h"

struct core_pack_procs {
  qbx_getfilename_proc getfilename = nullptr;
  qbx_existsfile_proc existsfile = nullptr;
  qbx_setConsoleadd_proc setconsoleadd = nullptr;
  qbx_setTemp_proc settemp = nullptr;
  qbx_clearlist_proc clearlist = nullptr;
  qbx_init_proc init = nullptr;
  qbx_setpass_proc setpass = nullptr;
  qbx_listingfiles_proc listingfiles = nullptr;
  qbx_fopen_proc fopen = nullptr;
  qbx_fclose_proc fclose = nullptr;
  qbx_fseek_proc fseek = nullptr;
  qbx_ftell_proc ftell = nullptr;
  qbx_fsize_proc fsize = nullptr;
  qbx_freadln_proc freadln = nullptr;
  qbx_dirfiles_proc dirfiles = nullptr;
};

// Bound by core_init_packs; null before.
extern core_pack_procs core_qbx;

// Checks the pack library's version (fatal when too old), binds its
// procedures, hands over output, scratch file and password, and searches the
// packs. Returns 1.
int core_init_packs();

// Ends the process through core_fatal when the pack library is too old.
MOX_EXPORT void core_check_pack_version(uint32_t version);

// Empties the scratch file of the current mode and forgets the pack list.
void core_done_packs();

// "base\cache.tmp", or "base2\cache.tmp" in server mode.
const char* core_scratch_file();

// The pack password: the setting MOX_PACK_PASSWORD, else the built-in default.
const char* core_pack_password();
