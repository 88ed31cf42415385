#pragma once
// The work one console command may cause, however deep its scripts nest,
// counted by what its lines cost: the lines it runs, the bytes of scripts and
// races it reads, the files it opens and the expensive things its lines build
// (a terrain, a skybox, an object whose files are not there, looked for
// everywhere). The nesting limit bounds depth, not work: a small script that
// runs itself twenty times over asks for 20^7 files within it, and a race
// file of one terrain line repeated rebuilds the terrain on every line. Past
// the budget the command's remaining lines are not run, with one warning.
//
// A command, a console line or a script holds a command_scope while it runs;
// the outermost one (a typed line, a key's binding, a menu click, the
// configuration at start-up) starts a fresh budget.
#include <cstddef>

// What things cost, in units of about a microsecond of a desktop processor's
// work, as measured on the demo's files; a budget of some two seconds of work.
// A flat list of ordinary lines runs whole: a race of 100 000 props, a
// configuration of thousands of scripts run one after another. What a race
// needs once (a terrain, a skybox, its music) is charged well above its measured cost, so
// a file that repeats it stops after a few: rebuilding them is what takes the
// time, many times over in the sanitizer build.
enum class command_work {
  line,            // a console line of any kind (a few microseconds)
  file,            // a script or race file opened (about 40 microseconds)
  terrain,         // a heightmap and its water built (0.1 to 0.2 s)
  skybox,          // a skybox loaded with its six images (about 10 ms)
  music,           // a music file loaded (some 15 ms a MiB, up to 192 MiB)
  object_missing,  // an object not made: its files looked for on disk and in every pack (0.3 to 1 ms)
};
constexpr long long COMMAND_WORK_MAX = 2000000;
constexpr long long command_work_cost(command_work what) {
  switch (what) {
    case command_work::line: return 2;
    case command_work::file: return 80;
    case command_work::terrain: return 600000;
    case command_work::skybox: return 100000;
    case command_work::music: return 600000;
    case command_work::object_missing: return 4000;
  }
  return 0;
}
// Bytes of scripts and races read per unit: 256 MiB a command at most.
constexpr long long COMMAND_BYTES_PER_UNIT = 128;

class command_scope {
 public:
  // `what` names the command in the warning (the outermost one's is kept).
  explicit command_scope(const char* what);
  ~command_scope();
  command_scope(const command_scope&) = delete;
  command_scope& operator=(const command_scope&) = delete;
};

// Takes the cost of one piece of work, or of `bytes` bytes read, from the
// running command's budget: false once it is spent, and the first refusal
// prints the warning. Outside any scope nothing is counted.
bool command_budget_take(command_work what);
bool command_budget_bytes(size_t bytes);
// True once the budget is spent: the rest of the command is not run.
bool command_budget_spent();

// Things said once per command however often they happen in it.
enum class command_note { scripts_too_deep };
// True the first time in the running command (always outside any scope).
bool command_first(command_note note);
