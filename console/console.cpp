// The console library: registered commands, line parsing and dispatch.
#include "console/console_exports.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/export.h"
#include "common/text_utils.h"

namespace {

int print_nothing(const char*, ...) { return 0; }

mox_output_proc output = print_nothing;
std::vector<const con_command*> commands;
preflist* numeric_list = nullptr;
preflist* string_list = nullptr;
int depth = 0;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The registered command a word names, with or without its leading slash.
const con_command* find_command(const char* word) {
  const char* bare = word[0] == '/' ? word + 1 : word;
  for (const con_command* c : commands) {
    const char* name = c->name[0] == '/' ? c->name + 1 : c->name;
    if (str_equal_nocase(name, bare)) return c;
  }
  return nullptr;
}

// Splits a line into words. Returns the number of words after the command,
// or -1 for a line with no word at all.
int tokenize(const char* line, con_args& out) {
  memset(&out, 0, sizeof out);
  int count = 0;  // tokens stored, the command included
  const char* p = line ? line : "";
  while (*p) {
    while (*p && is_blank(*p)) p++;
    if (!*p) break;
    // One word: a quote starts or ends a group that keeps its blanks; inside
    // a group two quotes stand for one quote character.
    char word[255];
    size_t len = 0;
    bool quoted = false;
    for (; *p; p++) {
      if (*p == '"') {
        if (quoted && p[1] == '"') {
          p++;
        } else {
          quoted = !quoted;
          continue;
        }
      }
      if (!quoted && is_blank(*p)) break;
      if (*p == '\r' || *p == '\n') continue;
      if (len < sizeof word - 1) word[len++] = *p;  // longer words are cut
    }
    word[len] = '\0';
    if (count < 17) memcpy(out.tokens[count], word, len + 1);
    count++;
  }
  if (count == 0) return -1;
  out.argc = (count > 17 ? 17 : count) - 1;
  return out.argc;
}

// The entry of a list called `name` (any case), -1 when there is none.
int named(const preflist* list, const char* name) {
  if (!list) return -1;
  for (int k = 0; k < list->count; k++)
    if (str_equal_nocase(list->names[k], name)) return k;
  return -1;
}

// A word "$name" after the command stands for the value of the setting of
// that name (string settings first), so that a menu item can hand a value it
// has just stored to a command: "/loadrace $lastrace". The value stays one
// word whatever it holds; other words, and names of no setting, stay as typed.
void put_settings(con_args& args) {
  for (int i = 1; i <= args.argc; i++) {
    char* word = args.tokens[i];
    if (word[0] != '$') continue;
    const char* name = word + 1;
    char value[255];
    if (const int k = named(string_list, name); k >= 0)
      snprintf(value, sizeof value, "%s", string_list->strings[k]);
    else if (const int n = named(numeric_list, name); n >= 0)
      snprintf(value, sizeof value, "%g", numeric_list->values[n]);
    else
      continue;
    memcpy(word, value, sizeof value);
  }
}

}  // namespace

extern "C" {

MOX_EXPORT unsigned int _console_getVersion() { return CONSOLE_VERSION; }

MOX_EXPORT int _console_init() {
  commands.clear();
  return 1;
}

MOX_EXPORT int _console_addCmd(const con_command* entry) {
  if (!entry || !entry->name || !entry->handler) return 0;
  commands.push_back(entry);
  return 1;
}

MOX_EXPORT void _console_setOutput(mox_output_proc print) { output = print ? print : print_nothing; }

MOX_EXPORT void _console_setlists(preflist* numeric, preflist* strings) {
  numeric_list = numeric;
  string_list = strings;
}

MOX_EXPORT void _console_process(const char* line) {
  con_args args;
  if (tokenize(line, args) < 0) return;
  put_settings(args);
  const con_command* command = find_command(args.tokens[0]);
  if (!command) {
    output("^3Unknown command: %s", args.tokens[0]);
    return;
  }
  if (depth >= CONSOLE_MAX_DEPTH) {
    output("^3Warning! Commands nested too deep, %s skipped.", args.tokens[0]);
    return;
  }
  depth++;
  command->handler(args);
  depth--;
}

}  // extern "C"
