#pragma once
// Writes a file of the game tree. Every file the system writes goes through
// here (reads go through mox_fopen, which opens nothing for writing).
//
// A file is never rewritten in place. The bytes go into a new file beside the
// target, made under a fresh name that nothing else can have made or linked
// (created exclusively, never through a link), and `commit` then gives it the
// target's name in one step. Until then the old file stays whole: a write
// that fails, or a writer dropped without commit, leaves it as it was and
// leaves nothing behind.
//
// The target stays inside the game tree (the working directory): its folder,
// once every link on the way is followed, must lie in the tree, so a link
// inside the tree that points inside it is fine and one that leads out is
// refused. A link standing at the target's own name is written through when
// the file it leads to lies in the tree (the link stays); any other link
// there is replaced by the new file, and whatever it pointed at stays as it
// was. A file the game keeps to itself (written with a mode of the game's
// own, as the scratch file is) is never written through a link: any link at
// its name is replaced. Only a file is replaced: a folder, a FIFO, a socket or a device at the
// target is refused.
//
// A file the player owns keeps what they gave it: one they may not write
// (read-only) is refused as opening it for writing would be, and a rewritten
// file keeps its permission bits. A file the game keeps to itself (the
// scratch file) is written with the bits the game asks for instead.
#include <cstddef>
#include <string>
#include <string_view>

class file_write {
 public:
  // `mode` for a player's file: the old file's bits, or 0666 (less the
  // process's umask) for a new one.
  static constexpr unsigned kOwnersMode = ~0u;

  // Starts writing the game path. `mode` gives the new file's permission bits
  // (the process's umask applies), or kOwnersMode. A `durable` file reaches
  // the disk before it takes the target's name, so even a crash leaves the
  // old or the new one whole; scratch files skip that wait.
  explicit file_write(const char* game_path, unsigned mode = kOwnersMode, bool durable = true);
  ~file_write();
  file_write(const file_write&) = delete;
  file_write& operator=(const file_write&) = delete;

  // False when the new file could not be made (error() says why).
  bool is_open() const { return fd_ >= 0; }

  // Appends bytes. After a failure nothing more is written and commit fails.
  bool write(const void* data, size_t size);
  bool write(std::string_view text) { return write(text.data(), text.size()); }

  // Puts the new file in the target's place. False (and the old file as it
  // was) when anything failed; error() says why.
  bool commit();

  // Why the last step failed, in a few words ("the folder leads out of the
  // game folder", "No space left on device"); "" while all is well.
  const char* error() const { return error_.c_str(); }

 private:
  void fail(const char* why);
  void fail_errno();
  void discard();

  int dir_fd_ = -1;    // the target's folder, held open from start to commit
  std::string folder_;  // that folder's path, every link followed
  int fd_ = -1;        // the new file
  std::string name_;   // the target's name in its folder
  std::string fresh_;  // the new file's name in the same folder
  bool durable_ = true;
  bool failed_ = false;
  std::string error_;
};

// Writes `bytes` as the whole content of the game path; false (with a reason
// in `why` when given) when it could not.
bool file_write_all(const char* game_path, std::string_view bytes, std::string* why = nullptr);

// The same for a file the game keeps to itself, such as the scratch file:
// readable by its owner only, not waited onto the disk, and never written
// through a link.
bool file_write_own(const char* game_path, std::string_view bytes, std::string* why = nullptr);
