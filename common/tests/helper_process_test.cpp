// helper_process with stand-in helpers (small shell scripts): replies read
// whole through the buffer and straight into place, a helper that stops
// answering or never takes the request stopped within its patience, and the
// next request answered by a fresh helper.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/helper_process.h"
#include "common/tests/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HelperProcess : public ::testing::Test {
 protected:
  void SetUp() override { tree_.enter("mox_helper_" + current_test_name()); }

  // A stand-in helper: a shell script run from the test's folder.
  std::string script(const std::string& name, const std::string& body) {
    const fs::path path = tree_.root() / name;
    std::ofstream(path) << "#!/bin/sh\ncd '" << tree_.root().string() << "'\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  temp_tree tree_;
};

// Sends `text` and its zero byte.
auto sends(const std::string& text) {
  return [text](helper_writer& out) { return out.write(text.c_str(), text.size() + 1); };
}

// Reads one text back into `got`.
auto text_into(std::string& got) {
  return [&got](helper_reader& in) { return in.read_text(got, 1000); };
}

TEST_F(HelperProcess, RepliesOfAnySizeArriveWholeAndInOrder) {
  // 3 MB more than fills the pipe: read through the buffer and straight into
  // place alike, with a few bytes first to leave the buffer part full.
  std::string data(3'000'000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  std::ofstream("data.bin", std::ios::binary) << data;
  helper_process helper(script("send.sh", "while head -c 4 >/dev/null; do printf 'ok\\0'; cat data.bin; done"), 5s);
  for (int request = 0; request < 3; ++request) {
    std::string head, got(data.size(), '\0');
    const auto outcome = helper.ask(sends("req"), [&](helper_reader& in) {
      return in.read_text(head, 10) && in.read(got.data(), 5) && in.read(got.data() + 5, got.size() - 5);
    });
    ASSERT_EQ(outcome, helper_process::outcome::answered) << request;
    EXPECT_EQ(head, "ok");
    EXPECT_TRUE(got == data) << request;
  }
}

// A stand-in that takes the request and never answers holds the caller no
// longer than its patience; the next request starts a new helper, which
// answers. The first helper is gone.
TEST_F(HelperProcess, AHelperThatNeverAnswersIsStoppedAndTheNextRequestStartsAFreshOne) {
  const std::string program = script("stall.sh",
                                     "if [ -e answered_once ]; then exec cat; fi\n"
                                     "touch answered_once; echo $$ > stalled.pid; exec sleep 1000");
  helper_process helper(program, 300ms);
  std::string got;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(helper.ask(sends("hello"), text_into(got)), helper_process::outcome::timed_out);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  int stalled = 0;
  std::ifstream("stalled.pid") >> stalled;
  ASSERT_GT(stalled, 0);
  EXPECT_FALSE(fs::exists("/proc/" + std::to_string(stalled))) << "the stalled helper still runs";

  EXPECT_EQ(helper.ask(sends("again"), text_into(got)), helper_process::outcome::answered);
  EXPECT_EQ(got, "again");
}

// A reply that stops half way counts as no progress too.
TEST_F(HelperProcess, AReplyThatStopsHalfWayIsStoppedAlike) {
  helper_process helper(script("half.sh", "head -c 1 >/dev/null; printf 'par'; exec sleep 1000"), 300ms);
  std::string got;
  EXPECT_EQ(helper.ask(sends("x"), text_into(got)), helper_process::outcome::timed_out);
}

// A helper that takes no request at all, and one whose pipe is full, cannot
// hold the caller either: a request larger than the pipe is refused in time.
TEST_F(HelperProcess, AHelperThatTakesNoRequestIsStoppedInTime) {
  helper_process helper(script("deaf.sh", "exec sleep 1000"), 300ms);
  const std::string big(4 << 20, 'r');
  std::string got;
  EXPECT_EQ(helper.ask(sends(big), text_into(got)), helper_process::outcome::timed_out);
}

TEST_F(HelperProcess, AHelperThatEndsOrCannotStartFailsTheRequest) {
  helper_process ends(script("ends.sh", "head -c 1 >/dev/null; printf 'cut'"), 5s);
  std::string got;
  EXPECT_EQ(ends.ask(sends("x"), text_into(got)), helper_process::outcome::broke_off);
  // Started again for the next request.
  EXPECT_EQ(ends.ask(sends("x"), text_into(got)), helper_process::outcome::broke_off);

  helper_process missing((tree_.root() / "no_such_program").string(), 5s);
  EXPECT_EQ(missing.ask(sends("x"), text_into(got)), helper_process::outcome::not_started);
}

}  // namespace
