#pragma once
// A temporary game tree that the test enters and leaves again.
#include <string>

class temp_tree {
 public:
  temp_tree();
  ~temp_tree();
  const std::string& path() const { return path_; }
  void write(const std::string& relative, const std::string& contents) const;
  void make_dir(const std::string& relative) const;
  void copy_in(const std::string& from, const std::string& relative) const;

 private:
  std::string path_;
  std::string previous_;
};
