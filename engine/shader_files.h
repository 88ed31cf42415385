#pragma once
// The program texts of the shader slots and the files they include, read by
// game path under the game's file rules: from the tree, or through the
// reader the core lends the engine also from a pack, where a shader and what
// lies beside it are found as they would be on disk. Each file is read once
// and kept (what is missing too) until the holder forgets them: the engine's
// loads forget them when a race load begins, so that every material naming
// shaders\default.vs shares one read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/file_read.h"
#include "engine/cg_compile/cg_protocol.h"
#include "engine/mox23.h"

// Every shader file of the process is read through `reader`; null: from the
// tree only.
void set_shader_file_reader(mox23_game_file_reader reader);

struct shader_file {
  file_read_status status = file_read_status::missing;
  std::string why;   // why it is not read, for a message ("no such file", "it is a FIFO, not a file", ...)
  std::string text;  // line ends as line feeds, cut at a zero byte
};

// What collect gave.
enum class shader_sources_result {
  collected,  // the sources are ready for the compiler
  not_read,   // the text itself is missing or no file
  refused,    // the text cannot be compiled as it is: `why` says why
};

class shader_files {
 public:
  // The file at the game path, read the first time it is asked for.
  const shader_file& read(const std::string& path);

  // The sources of one compile: the text at `path` (a game path; "\" or "/")
  // first, then every file its #include lines name, directly or through
  // other files, each found by the include rule (cg_includes.h). A file
  // that is refused, missing or beyond the limits of one compile goes along
  // with its reason: it only fails the compile if the compiler reaches it.
  shader_sources_result collect(const char* path, std::vector<cg_source>& sources, std::string& why);
  // The same for a text of no file: its includes are found from the root.
  shader_sources_result collect_text(const std::string& text, std::vector<cg_source>& sources, std::string& why);

  // Forgets every file read.
  void forget();

  // Files read (each once until forgotten), for counting.
  uint64_t reads() const { return reads_; }

 private:
  shader_sources_result gather(std::vector<cg_source>& sources, std::string& why);

  std::unordered_map<std::string, shader_file> files_;  // by game path in small letters
  size_t kept_bytes_ = 0;
  uint64_t reads_ = 0;
};
