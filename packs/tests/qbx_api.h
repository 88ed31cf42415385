#pragma once
// The pack library's twenty procedures bound through its own lookup, as the
// core binds them; for the tests and the fuzz target alike.
#include "packs/qbx_lib.h"

// The twenty procedures, bound through the library's own lookup (or that of
// another copy of the library).
struct qbx_api {
  explicit qbx_api(qbx_getProcAddress_proc library_lookup = qbx_getProcAddress) : lookup(library_lookup) {}

  qbx_getProcAddress_proc lookup;
  qbx_setTemp_proc setTemp = bind<qbx_setTemp_proc>("qbx_setTemp");
  qbx_setConsoleadd_proc setConsoleadd = bind<qbx_setConsoleadd_proc>("qbx_setConsoleadd");
  qbx_init_proc init = bind<qbx_init_proc>("qbx_init");
  qbx_clearlist_proc clearlist = bind<qbx_clearlist_proc>("qbx_clearlist");
  qbx_getfiles_proc getfiles = bind<qbx_getfiles_proc>("qbx_getfiles");
  qbx_listfiles_proc listfiles = bind<qbx_listfiles_proc>("qbx_listfiles");
  qbx_existsfile_proc existsfile = bind<qbx_existsfile_proc>("qbx_existsfile");
  qbx_extractfile_proc extractfile = bind<qbx_extractfile_proc>("qbx_extractfile");
  qbx_getfilename_proc getfilename = bind<qbx_getfilename_proc>("qbx_getfilename");
  qbx_getfilesize_proc getfilesize = bind<qbx_getfilesize_proc>("qbx_getfilesize");
  qbx_setpass_proc setpass = bind<qbx_setpass_proc>("qbx_setpass");
  qbx_listingfiles_proc listingfiles = bind<qbx_listingfiles_proc>("qbx_listingfiles");
  qbx_fopen_proc fopen = bind<qbx_fopen_proc>("qbx_fopen");
  qbx_fclose_proc fclose = bind<qbx_fclose_proc>("qbx_fclose");
  qbx_fseek_proc fseek = bind<qbx_fseek_proc>("qbx_fseek");
  qbx_ftell_proc ftell = bind<qbx_ftell_proc>("qbx_ftell");
  qbx_fsize_proc fsize = bind<qbx_fsize_proc>("qbx_fsize");
  qbx_freadch_proc freadch = bind<qbx_freadch_proc>("qbx_freadch");
  qbx_freadln_proc freadln = bind<qbx_freadln_proc>("qbx_freadln");
  qbx_dirfiles_proc dirfiles = bind<qbx_dirfiles_proc>("qbx_dirfiles");

  template <typename P>
  P bind(const char* name) const {
    return reinterpret_cast<P>(lookup(name));
  }
};
