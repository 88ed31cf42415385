#pragma once
// The files a program text includes, under the game's file rules: the Cg
// compiler would open any path itself, a FIFO (waiting for ever), a device or
// a file outside the game folder, and it follows a file that includes itself
// round and round without end.
//
// One rule for every text, as a C compiler reads an include: the name is
// looked for beside the file that includes it first, then from the game
// folder's root ("/name" only there); "\" is a folder separator. The engine
// finds and reads each file (cg_protocol.h); in the compiler program the
// supplier hands the compiler only those texts, each under a name of its own
// for each depth at which it is included, so that a file that comes back
// inside itself is seen and named instead of followed.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cg_compile/cg_protocol.h"

// An #include directive of a text: [begin, end) covers the name with its
// quotes or angle brackets.
struct cg_include_directive {
  size_t begin = 0, end = 0;
  std::string_view name(std::string_view text) const { return text.substr(begin + 1, end - begin - 2); }
};

// The directives of a text in order: a line whose first word is "#include"
// (blanks allowed around the "#") followed by a name in quotes or angle
// brackets on the same line.
std::vector<cg_include_directive> cg_include_directives(std::string_view text);

// The folder part of a game path, with its last "/" ("shaders/" of
// "shaders/water.fs"; "" for a file at the root).
std::string_view cg_folder_of(std::string_view path);

// `name` as a game path taken from `folder`: "\" turned to "/", "." dropped
// and ".." taking back the folder before it; a ".." above the root stays, for
// the path rules to refuse ("../x.h" leaves the game folder).
std::string cg_include_path(std::string_view folder, std::string_view name);

// The places an include name is looked for, in order: beside the including
// file (at `from`), then from the root; only the root for a name that starts
// with a separator.
std::vector<std::string> cg_include_candidates(std::string_view from, std::string_view name);

class cg_include_supplier {
 public:
  // Each include of one compile at most this many times, the texts handed
  // over together at most this many bytes.
  static constexpr size_t kSuppliesMost = 256;
  static constexpr size_t kBytesMost = size_t{4} * kCgTextMostBytes;

  explicit cg_include_supplier(const std::vector<cg_source>& sources);

  // The text to compile (the first source), its directives naming the files
  // they stand for.
  std::string main_text();

  // The text to hand the compiler for the name it asked for; empty when it is
  // refused, and then refusal() says why (the first refusal is kept).
  std::string supply(const char* name);

  const std::string& refusal() const { return refusal_; }

  // A listing of the compiler's with the names the supplier gave the files
  // turned back into their game paths.
  std::string with_game_names(const std::string& listing) const;

 private:
  // A source's text with each directive naming its file at `depth`.
  std::string pointed(const cg_source& source, int depth, const std::string& name);
  std::string refuse(const std::string& path, const std::string& why);
  // The source a name given out stands for; null for any other name.
  const cg_source* source_of(const std::string& name) const;
  // Why the file at `name` would come back inside itself a third time, or "".
  std::string cycle(const std::string& name) const;

  const std::vector<cg_source>& sources_;
  std::map<std::string, size_t> by_path_;     // the index of each source by its path
  std::map<std::string, std::string> parent_;  // a name given out, and the name that included it
  size_t supplies_ = 0, bytes_ = 0;
  std::string refusal_;
};
