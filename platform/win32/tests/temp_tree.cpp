/*
 * Creates a fresh directory under /tmp and makes it the working directory for the object's
 * lifetime. On destruction it restores the previous working directory and removes the tree. write,
 * make_dir and copy_in take paths relative to the tree.
 */
#include "temp_tree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

temp_tree::temp_tree() {
  char tmpl[] = "/tmp/mox_win32_XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

temp_tree::~temp_tree() {
  std::filesystem::current_path(previous_);
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ec);
}

void temp_tree::write(const std::string& relative, const std::string& contents) const {
  std::ofstream(path_ + "/" + relative, std::ios::binary) << contents;
}

void temp_tree::make_dir(const std::string& relative) const {
  std::filesystem::create_directories(path_ + "/" + relative);
}

void temp_tree::copy_in(const std::string& from, const std::string& relative) const {
  // copy_file throws when the target already exists.
  std::filesystem::copy_file(from, path_ + "/" + relative);
}
