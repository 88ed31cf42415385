#pragma once
// The library's twenty procedures (reached from outside through the name
// table) and the settings they share. Internal to qbx_lib.
#include "packs/qbx_lib.h"

// Settings handed over by the core at start-up.
extern mox_output_proc qbx_output;   // prints nothing until qbx_setConsoleadd
extern const char* qbx_scratch_file;  // where extraction writes
extern const char* qbx_dest_folder;   // kept for the archive reader; unused with a scratch name
extern char qbx_password[256];        // never printed

void qbx_setTemp(const char* scratch_file, const char* dest_folder);
void qbx_setConsoleadd(mox_output_proc output);
void qbx_setpass(const char* password);

void qbx_init(qbx_packlist* list);
qbx_packlist* qbx_clearlist(qbx_packlist* list);
int qbx_getfiles(qbx_packlist* list, int pack);
void qbx_listfiles(qbx_packlist* list, int pack);
int qbx_existsfile(const char* name, qbx_packlist* list);
void qbx_dirfiles(qbx_packlist* list, const char* prefix);
void qbx_listingfiles(int flags, file_listing* rec, qbx_packlist* list);

qbx_file* qbx_fopen(const char* name, qbx_packlist* list);
void qbx_fclose(qbx_file* f);
void qbx_fseek(qbx_file* f, int offset, int whence);
int qbx_ftell(qbx_file* f);
int qbx_fsize(qbx_file* f);
char qbx_freadch(qbx_file* f);
char* qbx_freadln(qbx_file* f);

void qbx_extractfile(const char* name, qbx_packlist* list);
const char* qbx_getfilename(const char* name, qbx_packlist* list);
int qbx_getfilesize(const char* name, qbx_packlist* list);
