#pragma once
// A scratch folder of this process for fuzz targets whose readers take game
// paths, relative to the working directory: entered only around each run,
// because libFuzzer keeps its corpus paths relative to where it started.
// Removed when the process ends.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class scratch_dir {
 public:
  explicit scratch_dir(const char* name) {
    // In memory where the system offers it: every run writes a file.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    dir_ = base / (std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    home_ = ::open(".", O_RDONLY | O_DIRECTORY);
    if (home_ < 0) std::abort();
  }
  ~scratch_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  void enter() const {
    if (::chdir(dir_.c_str()) != 0) std::abort();
  }
  void leave() const {
    if (::fchdir(home_) != 0) std::abort();
  }

  // Writes a file inside the folder (entered), making its folders.
  static void write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
  }

 private:
  std::filesystem::path dir_;
  int home_ = -1;
};
