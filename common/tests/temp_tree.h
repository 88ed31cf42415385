#pragma once
// A fresh folder under the temporary directory, entered as the working
// directory while a test writes and reads its game tree there; named for the
// process, so test programs running side by side never share one. Leaving
// (or the end of the holder's life) returns to the folder it was entered
// from and removes the tree.
//
//   temp_tree tree;
//   tree.enter("mox_packs_" + current_test_name());
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// The running test's name; "none" outside a test.
inline std::string current_test_name() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? info->name() : "none";
}

class temp_tree {
 public:
  temp_tree() = default;
  temp_tree(const temp_tree&) = delete;
  temp_tree& operator=(const temp_tree&) = delete;
  ~temp_tree() { leave(); }

  // Makes <temp>/<name>_<pid> afresh and enters it.
  void enter(const std::string& name) {
    leave();
    old_cwd_ = std::filesystem::current_path();
    root_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::current_path(root_);
  }
  // Nothing when the tree is not entered.
  void leave() {
    if (root_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(old_cwd_, ignored);
    std::filesystem::remove_all(root_, ignored);
    root_.clear();
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path old_cwd_, root_;
};
