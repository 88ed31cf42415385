// The library's three exports: version word, name table lookup and the list
// of names.
#include <windows.h>

#include <cstring>
#include <iterator>

#include "common/text_utils.h"
#include "packs/qbx_procs.h"

namespace {

// Pairs an exported name with its procedure, cast to the common qbx_proc type so that all of them
// fit one table.
struct qbx_proc_entry {
  const char* name;
  qbx_proc proc;
};

template <typename P>
qbx_proc as_proc(P p) {
  return reinterpret_cast<qbx_proc>(p);
}

// qbx_getProcAddress searches this table in order, and qbx_getProcList joins the names in the same
// order.
const qbx_proc_entry qbx_table[] = {
    {"qbx_setTemp", as_proc(qbx_setTemp)},
    {"qbx_setConsoleadd", as_proc(qbx_setConsoleadd)},
    {"qbx_init", as_proc(qbx_init)},
    {"qbx_clearlist", as_proc(qbx_clearlist)},
    {"qbx_getfiles", as_proc(qbx_getfiles)},
    {"qbx_listfiles", as_proc(qbx_listfiles)},
    {"qbx_existsfile", as_proc(qbx_existsfile)},
    {"qbx_extractfile", as_proc(qbx_extractfile)},
    {"qbx_getfilename", as_proc(qbx_getfilename)},
    {"qbx_getfilesize", as_proc(qbx_getfilesize)},
    {"qbx_setpass", as_proc(qbx_setpass)},
    {"qbx_listingfiles", as_proc(qbx_listingfiles)},
    {"qbx_fopen", as_proc(qbx_fopen)},
    {"qbx_fclose", as_proc(qbx_fclose)},
    {"qbx_fseek", as_proc(qbx_fseek)},
    {"qbx_ftell", as_proc(qbx_ftell)},
    {"qbx_fsize", as_proc(qbx_fsize)},
    {"qbx_freadch", as_proc(qbx_freadch)},
    {"qbx_freadln", as_proc(qbx_freadln)},
    {"qbx_dirfiles", as_proc(qbx_dirfiles)},
};

void msg_box(const char* text) { MessageBoxA(nullptr, text, "qbx_lib.dll", MB_OK); }

}  // namespace

extern "C" {

MOX_EXPORT uint32_t qbx_getVersion() { return qbx_version; }

MOX_EXPORT qbx_proc qbx_getProcAddress(const char* name) {
  // Names compare without regard to case, so "QBX_INIT" finds qbx_init. A null or unknown name
  // shows a message box and yields null.
  for (const auto& entry : qbx_table)
    if (name && str_equal_nocase(entry.name, name)) return entry.proc;
  msg_box(va_format("Fatal Error!\nProcess, called '%s' cannot be loaded.", name ? name : ""));
  return nullptr;
}

// The names joined by the separator. A name that would not fit whole into the
// buffer ends the list, so the result never runs past it.
MOX_EXPORT char* qbx_getProcList(const char* separator) {
  // Every call shares this one static buffer, so each call overwrites the text that an earlier one
  // returned.
  static char list[4096];
  const char* sep = separator ? separator : "";
  const size_t sep_length = std::strlen(sep);
  size_t length = 0;
  list[0] = '\0';
  for (size_t i = 0; i < std::size(qbx_table); ++i) {
    const size_t name_length = std::strlen(qbx_table[i].name);
    const size_t piece = (i > 0 ? sep_length : 0) + name_length;
    // The piece must be smaller than the room left so that the terminating zero still fits. For
    // example, at length 4090 there are 6 bytes left, so a piece of 6 bytes ends the list.
    if (piece >= sizeof list - length) break;
    if (i > 0) std::memcpy(list + length, sep, sep_length);
    // The name goes after the separator, so it starts sep_length bytes past length, or at length
    // itself for the first name.
    std::memcpy(list + length + piece - name_length, qbx_table[i].name, name_length);
    length += piece;
    list[length] = '\0';
  }
  return list;
}

// These underscored names forward to the same three exports.
MOX_EXPORT uint32_t _qbx_getVersion() { return qbx_getVersion(); }
MOX_EXPORT qbx_proc _qbx_getProcAddress(const char* name) { return qbx_getProcAddress(name); }
MOX_EXPORT char* _qbx_getProcList(const char* separator) { return qbx_getProcList(separator); }

}  // extern "C"
