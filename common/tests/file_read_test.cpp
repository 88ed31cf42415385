/*
 * Tests reading whole game files through the path mapping, into a vector or a file_bytes block,
 * and reading header first with file_read_planned. The files are made with relative paths in the
 * GameTreeTest fixture and read under game spellings with backslashes and other case. Each refusal
 * is checked in both output forms: the call returns false, reports its status and leaves the
 * output empty.
 */
#include "common/file_read.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "common/tests/game_tree.h"

namespace {

class FileReadTest : public GameTreeTest {};

// Takes the size so that the zero byte inside "ab\0cd" is kept.
std::vector<unsigned char> bytes_of(const char* text, size_t size) { return {text, text + size}; }

TEST_F(FileReadTest, ReadsUpToTheCallersLimitThroughThePathMapping) {
  std::filesystem::create_directories("Models");
  std::ofstream("Models/Car.ms3d", std::ios::binary) << std::string("ab\0cd", 5);
  std::ofstream("empty.txt");
  ASSERT_EQ(::mkfifo("Models/Fifo.ms3d", 0644), 0);  // read, it would wait for a writer for ever
  std::vector<unsigned char> bytes{1, 2, 3};
  // Starts as failed, so reading ok afterwards shows that the call set it.
  file_read_status why = file_read_status::failed;

  // The limit 5 equals the file's length and is accepted.
  ASSERT_TRUE(file_read_all("models\\CAR.MS3D", bytes, 5, &why));
  EXPECT_EQ(bytes, bytes_of("ab\0cd", 5));
  EXPECT_EQ(why, file_read_status::ok);
  EXPECT_TRUE(file_read_all("empty.txt", bytes, 0));
  EXPECT_TRUE(bytes.empty());
  // The same into a block of the file's length.
  file_bytes block;
  ASSERT_TRUE(file_read_all("models\\CAR.MS3D", block, 5));
  EXPECT_EQ(std::vector<unsigned char>(block.data.get(), block.data.get() + block.size), bytes_of("ab\0cd", 5));

  // Limit 4 is one byte under the file's 5, so the read is too_large; a folder counts as not a
  // file, and a null path counts as missing.
  const struct {
    const char* path;
    size_t limit;
    file_read_status why;
  } refused[] = {{"models/car.ms3d", 4, file_read_status::too_large},
                 {"models/bus.ms3d", 100, file_read_status::missing},
                 {"models/fifo.ms3d", 100, file_read_status::not_a_file},
                 {"models", 100, file_read_status::not_a_file},
                 {nullptr, 100, file_read_status::missing}};
  for (const auto& r : refused) {
    // The outputs and the status are first filled with other values, so each check shows that the
    // failure cleared or set them.
    bytes = {9};
    EXPECT_FALSE(file_read_all(r.path, bytes, r.limit, &why)) << r.limit;
    EXPECT_EQ(why, r.why) << r.limit;
    EXPECT_TRUE(bytes.empty());
    why = file_read_status::ok;
    EXPECT_FALSE(file_read_all(r.path, block, r.limit, &why)) << r.limit;
    EXPECT_EQ(why, r.why) << r.limit;
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.size, 0u);
  }
  EXPECT_STREQ(file_read_reason(file_read_status::too_large), "the file is too large");

  // An open file is read from its start, whatever was read of it before.
  FILE* f = std::fopen("Models/Car.ms3d", "rb");
  ASSERT_NE(f, nullptr);
  std::fgetc(f);
  EXPECT_EQ(file_length(f), 5);
  EXPECT_TRUE(file_read_stream(f, bytes, 5));
  EXPECT_EQ(bytes.size(), 5u);
  std::fclose(f);
}

// A file read header first is refused for what stands at its path before it
// is opened, and the reason names it.
TEST_F(FileReadTest, PlannedReadsSayWhatStandsAtThePath) {
  ASSERT_EQ(::mkfifo("image.tga", 0644), 0);
  std::filesystem::create_directories("folder.tga");
  // Accepts any header and allows the whole length, so each refusal below comes from the path
  // alone.
  const auto any = [](const unsigned char*, size_t, size_t length, size_t& most, const char**) {
    most = length;
    return true;
  };
  const struct {
    const char* path;
    const char* why;
  } cases[] = {{"image.tga", "it is a FIFO, not a file"},
               {"folder.tga", "it is a folder, not a file"},
               {"missing.tga", "cannot open the file"},
               {"..\\image.tga", "the path leaves the game folder or is too long"}};
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes{1};
    const char* why = nullptr;
    EXPECT_FALSE(file_read_planned(c.path, 18, any, bytes, &why)) << c.path;
    EXPECT_STREQ(why, c.why) << c.path;
    EXPECT_TRUE(bytes.empty());
  }
  EXPECT_STREQ(file_read_reason(file_read_status::not_a_file), "it is not a regular file");
}

}  // namespace
