#pragma once
// The work one console command may cause, however deep its scripts nest. A
// command (a typed line, a key's binding, a menu click, the configuration or
// the command line at start-up) does the work of the text it runs, however
// long: a flat list of scripts, a race file of 100 000 props, two races one
// after the other. What is bounded is work that grows faster than the text
// that asked for it:
// - text run again: a script or race file opened again within the command (a
//   script that runs itself, or fans out into copies of itself; a race loaded
//   twice). The files and lines run again may be as many as those run once,
//   and a few more;
// - text passed over: the part of an over-long line beyond what a line
//   holds, read and never run;
// - things built again: a terrain, skybox or music of a name already built
//   within the command, each replacing the one before it.
// An object whose files are not there is looked for through the folder and
// pack indexes, at the cost of a line: like any line it is never bounded.
// Each of these is a count the command keeps (command_counts). Past a bound
// the command's remaining lines are not run, with one warning that names the
// file in which it stopped.
//
// A command, a console line or a script holds a command_scope while it runs;
// the outermost one starts the counts afresh and names the command.
#include <cstddef>
#include <string>

// What one command has done so far.
struct command_counts {
  long long lines = 0, lines_again = 0;    // console lines run; of them, lines of files opened again
  long long files = 0, files_again = 0;    // scripts and race files opened; of them, opened before
  long long bytes = 0;                     // bytes of scripts and race files read
  long long passed_over = 0;               // bytes of over-long lines passed over
  long long builds = 0, builds_again = 0;  // terrains, skyboxes, musics; of them, of a name built before
};

// The bounds. Text run again: as much as was run once, and these more.
constexpr long long COMMAND_FILES_AGAIN_EXTRA = 64;
constexpr long long COMMAND_LINES_AGAIN_EXTRA = 65536;
constexpr long long COMMAND_PASSED_OVER_MAX = 16 << 20;
constexpr long long COMMAND_BUILDS_AGAIN_MAX = 8;

class command_scope {
 public:
  // `what` names the command in the warning (the outermost one's is kept).
  explicit command_scope(const char* what);
  ~command_scope();
  command_scope(const command_scope&) = delete;
  command_scope& operator=(const command_scope&) = delete;
};

// A script or race file the command reads, while it is read: counted as a
// file opened once or again, its lines counted as its own, and named by a
// stop within it.
class command_file {
 public:
  explicit command_file(const char* name);
  ~command_file();
  command_file(const command_file&) = delete;
  command_file& operator=(const command_file&) = delete;
  // False when the command may not open it: the file is not to be read.
  bool allowed() const { return allowed_; }

 private:
  bool allowed_ = false;
  bool counted_ = false;
};

// Each takes a piece of work into the running command's counts: false once
// a bound is passed (the first refusal prints the warning), and the work is
// then not to be done. Outside any scope nothing is counted.
bool command_budget_line();                   // a console line about to run
bool command_budget_bytes(size_t bytes);      // bytes read of the file being read
bool command_budget_passed_over(size_t bytes);  // bytes of an over-long line passed over
// A build of `what` ("terrain", "skybox", "music") called `name`.
bool command_budget_build(const char* what, const char* name);

// True once a bound has been passed: the rest of the command is not run.
bool command_budget_spent();
// Why the command was stopped, in a few words; "" while it was not.
const char* command_budget_why();
// The outermost command's name while one runs; "" outside any.
const char* command_budget_command();
// The counts of the command running, or of the last one once it has ended.
command_counts command_budget_counts();

// Things said once per command however often they happen in it.
enum class command_note { scripts_too_deep };
// True the first time in the running command (always outside any scope).
bool command_first(command_note note);
