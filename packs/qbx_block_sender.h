#pragma once
// The helper's side of an entry's data on its way to the library: UnRAR hands
// over each unpacked block and goes on unpacking while a thread of the
// sender's own writes the block out as a qbx_piece, so that the library
// taking the data never holds the unpacking up (for as long as no more than
// kAheadBytes wait to be written).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "common/helper_process.h"

class qbx_block_sender {
 public:
  static constexpr size_t kAheadBytes = 16u << 20;

  // Nothing else writes to `out` until finish().
  explicit qbx_block_sender(helper_writer& out);
  ~qbx_block_sender() { finish(); }
  qbx_block_sender(const qbx_block_sender&) = delete;
  qbx_block_sender& operator=(const qbx_block_sender&) = delete;

  // Queues a copy of the block; waits while too much is waiting. False once
  // a write has failed (the library has gone).
  bool send(const unsigned char* data, size_t size);
  // Waits until every block is written; false when a write failed.
  bool finish();

 private:
  void run();

  helper_writer& out_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<unsigned char>> waiting_;
  std::vector<std::vector<unsigned char>> spare_;  // written blocks, their memory used again
  size_t waiting_bytes_ = 0;
  bool done_ = false, failed_ = false;
  std::thread writer_;
};
