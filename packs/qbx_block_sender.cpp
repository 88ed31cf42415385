/*
 * Hands blocks from the unpacking thread to a writer thread started in the constructor. send()
 * copies each block into a queue under mutex_; run() takes the blocks in order and writes each as
 * a qbx_piece length header followed by its bytes. finish() sets done_ and joins once the queue is
 * empty. waiting_bytes_ bounds how much is queued, and failed_ stops both sides after a write
 * fails.
 */
#include "packs/qbx_block_sender.h"

#include <cstdint>

#include "packs/qbx_protocol.h"

qbx_block_sender::qbx_block_sender(helper_writer& out) : out_(out), writer_([this] { run(); }) {}

bool qbx_block_sender::send(const unsigned char* data, size_t size) {
  std::unique_lock lock(mutex_);
  // A block larger than the allowance still goes when nothing waits.
  changed_.wait(lock, [&] { return failed_ || waiting_bytes_ == 0 || waiting_bytes_ + size <= kAheadBytes; });
  if (failed_) return false;
  std::vector<unsigned char> block;
  if (!spare_.empty()) {
    block = std::move(spare_.back());
    spare_.pop_back();
  }
  // assign reuses the capacity of a vector taken from spare_ when it is large enough.
  block.assign(data, data + size);
  waiting_.push_back(std::move(block));
  waiting_bytes_ += size;
  changed_.notify_all();
  return true;
}

bool qbx_block_sender::finish() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
    changed_.notify_all();
  }
  if (writer_.joinable()) writer_.join();
  return !failed_;
}

void qbx_block_sender::run() {
  for (;;) {
    std::vector<unsigned char> block;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !waiting_.empty() || done_; });
      // Returns only when done_ is set and the queue is empty, so finish() waits for every queued
      // block.
      if (waiting_.empty()) return;
      block = std::move(waiting_.front());
      waiting_.pop_front();
    }
    const bool written = qbx_send(out_, qbx_piece{.length = static_cast<uint32_t>(block.size())}) &&
                         out_.write(block.data(), block.size());
    std::lock_guard lock(mutex_);
    waiting_bytes_ -= block.size();
    failed_ = failed_ || !written;
    if (spare_.size() < 4) spare_.push_back(std::move(block));
    changed_.notify_all();
    if (failed_) return;
  }
}
