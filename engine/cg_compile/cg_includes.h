#pragma once
// The files a program text includes, under the game's file rules: the Cg
// compiler would open any path itself, a FIFO (waiting for ever), a device or
// a file outside the game folder. The compiler asks for each included file by
// the name it makes of the directive ("/shaders/light.h" for
// #include "shaders/light.h", a name inside an included file taken from that
// file's folder); the supplier answers with the text of that regular file
// inside the game folder, or refuses it.
#include <cstddef>
#include <string>

class cg_include_supplier {
 public:
  // `budget`: the most bytes all the included files of one compile may hold.
  explicit cg_include_supplier(size_t budget) : left_(budget) {}

  // The text to hand the compiler for `name`; empty when it is refused, and
  // then refusal() says why (the first refusal is kept).
  std::string supply(const char* name);

  const std::string& refusal() const { return refusal_; }

 private:
  std::string refuse(const char* name, const char* why);

  size_t left_;
  std::string refusal_;
};

// The game path the compiler's include name stands for: its leading slash
// dropped ("/shaders/light.h" is shaders/light.h in the game folder), "." and
// ".." components left to the path rules.
std::string cg_include_game_path(const char* name);

// Whether `text`, the file the compiler knows as `name`, includes itself
// directly: the compiler would recurse on it without end.
bool cg_includes_itself(const std::string& name, const std::string& text);
