#pragma once
// The work one console command may cause, however deep its scripts nest: the
// lines it runs and the script and race files it opens. The nesting limit
// bounds depth, not work: a small script that runs itself twenty times over
// asks for 20^7 files within it. Past the budget the command's remaining
// lines are not run, with one warning.
//
// A command, a console line or a script holds a command_scope while it runs;
// the outermost one (a typed line, a key's binding, a menu click, the
// configuration at start-up) starts a fresh budget.

// Far more than any race or configuration holds (a race of 100 000 props is
// as many lines), little enough to pass in a moment.
constexpr int COMMAND_LINES_MAX = 1000000;
// Scripts and races one command may open.
constexpr int COMMAND_FILES_MAX = 32;

class command_scope {
 public:
  // `what` names the command in the warning (the outermost one's is kept).
  explicit command_scope(const char* what);
  ~command_scope();
  command_scope(const command_scope&) = delete;
  command_scope& operator=(const command_scope&) = delete;
};

// Takes one line, or one file, from the running command's budget: false once
// it is spent, and the first refusal prints the warning. Outside any scope
// nothing is counted.
bool command_budget_line();
bool command_budget_file();
// True once the budget is spent: the rest of the command is not run.
bool command_budget_spent();

// Things said once per command however often they happen in it.
enum class command_note { scripts_too_deep };
// True the first time in the running command (always outside any scope).
bool command_first(command_note note);
