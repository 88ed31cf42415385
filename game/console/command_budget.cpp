#include "game/console/command_budget.h"

#include <cctype>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/shared/console_log.h"

namespace {

struct open_file {
  std::string name;
  bool again;
};

// The running command: its name, counts, what it has read and built, and
// the files being read, innermost last.
struct running_command {
  std::string name;
  command_counts counts;
  std::unordered_set<std::string> files_seen, builds_seen;
  std::vector<open_file> files;
  const char* why = "";
  unsigned notes = 0;
};

int depth = 0;
running_command now;

// The file a name leads to, as a key: its folders as the game's paths find
// them, without the "." and empty steps that lead nowhere and with ".."
// taking back the step before, so that every spelling of one file ("a.cfg",
// ".\\A.CFG", "./\\a.cfg", "b\\..\\a.cfg") is the same file.
std::string file_key_of(const char* what, const char* name) {
  std::vector<std::string> steps;
  std::string step;
  auto end_step = [&] {
    if (step == ".." && !steps.empty() && steps.back() != "..") steps.pop_back();
    else if (!step.empty() && step != ".") steps.push_back(step);
    step.clear();
  };
  for (const char* c = name ? name : ""; *c; c++) {
    if (*c == '/' || *c == '\\') end_step();
    else step += static_cast<char>(tolower(static_cast<unsigned char>(*c)));
  }
  end_step();
  std::string key = what;
  key += '\n';
  for (size_t i = 0; i < steps.size(); i++) key += (i ? "\\" : "") + steps[i];
  return key;
}

// The cause of a stop when a count has passed its bound, or null.
static_assert(COMMAND_PASSED_OVER_MAX == 16 << 20 && COMMAND_BUILDS_AGAIN_MAX == 8,
              "the causes name the bounds");
const char* over_bound(const command_counts& c) {
  if (c.files_again > c.files - c.files_again + COMMAND_FILES_AGAIN_EXTRA)
    return "it runs the same scripts again and again";
  if (c.lines_again > c.lines - c.lines_again + COMMAND_LINES_AGAIN_EXTRA)
    return "it runs the same lines again and again";
  if (c.passed_over > COMMAND_PASSED_OVER_MAX)
    return "its over-long lines run on for more than 16 MiB past their limit";
  if (c.builds_again > COMMAND_BUILDS_AGAIN_MAX)
    return "it builds the same terrain, skybox or music more than 8 times over";
  return nullptr;
}

// After a count has grown: false, with the warning the first time, once it
// is past its bound.
bool still_within() {
  if (depth == 0) return true;
  if (now.why[0]) return false;
  const char* why = over_bound(now.counts);
  if (!why) return true;
  now.why = why;
  if (now.files.empty())
    con_printf("^3Warning! \"%s\" takes more work than one command may: %s; the rest of it is not run.",
               now.name.c_str(), why);
  else
    con_printf("^3Warning! \"%s\" takes more work than one command may: %s (stopped in %s); the rest of it is not "
               "run.",
               now.name.c_str(), why, now.files.back().name.c_str());
  return false;
}

bool inner_file_again() { return !now.files.empty() && now.files.back().again; }

}  // namespace

command_scope::command_scope(const char* what) {
  if (depth++ > 0) return;
  now = running_command{};
  now.name = what ? what : "";
}

command_scope::~command_scope() { depth--; }

command_file::command_file(const char* name) {
  if (depth == 0) {
    allowed_ = true;
    return;
  }
  if (now.why[0]) return;
  const bool again = !now.files_seen.insert(file_key_of("file", name)).second;
  now.counts.files++;
  now.counts.files_again += again;
  now.files.push_back({name ? name : "", again});
  counted_ = true;
  allowed_ = still_within();
}

command_file::~command_file() {
  if (counted_ && depth > 0 && !now.files.empty()) now.files.pop_back();
}

bool command_budget_line() {
  if (depth == 0) return true;
  if (now.why[0]) return false;
  now.counts.lines++;
  now.counts.lines_again += inner_file_again();
  return still_within();
}

bool command_budget_bytes(size_t bytes) {
  if (depth == 0) return true;
  now.counts.bytes += static_cast<long long>(bytes);
  return !now.why[0];
}

bool command_budget_passed_over(size_t bytes) {
  if (depth == 0) return true;
  if (now.why[0]) return false;
  now.counts.passed_over += static_cast<long long>(bytes);
  return still_within();
}

bool command_budget_build(const char* what, const char* name) {
  if (depth == 0) return true;
  if (now.why[0]) return false;
  now.counts.builds++;
  now.counts.builds_again += !now.builds_seen.insert(file_key_of(what, name)).second;
  return still_within();
}

bool command_budget_spent() { return depth > 0 && now.why[0]; }

const char* command_budget_why() { return depth > 0 ? now.why : ""; }

const char* command_budget_command() { return depth > 0 ? now.name.c_str() : ""; }

command_counts command_budget_counts() { return now.counts; }

bool command_first(command_note note) {
  if (depth == 0) return true;
  const unsigned bit = 1u << static_cast<unsigned>(note);
  const bool first = (now.notes & bit) == 0;
  now.notes |= bit;
  return first;
}
