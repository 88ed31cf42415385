#pragma once
// A file written into a scratch folder of this process, entered only while
// a reader opens it (libFuzzer keeps its corpus paths relative to the
// starting directory).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class scratch_file {
 public:
  explicit scratch_file(const char* name) : name_(name) {
    dir_ = std::filesystem::temp_directory_path() / ("mox_engine_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    home_ = ::open(".", O_RDONLY | O_DIRECTORY);
    if (home_ < 0) std::abort();
  }
  ~scratch_file() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Writes the bytes and enters the folder; the file's game path is name().
  void enter(const uint8_t* data, size_t size) const {
    if (::chdir(dir_.c_str()) != 0) std::abort();
    FILE* f = std::fopen(name_.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
  }
  void leave() const {
    if (::fchdir(home_) != 0) std::abort();
  }
  const char* name() const { return name_.c_str(); }

 private:
  std::string name_;
  std::filesystem::path dir_;
  int home_ = -1;
};
