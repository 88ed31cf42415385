#pragma once
// What the engine and its shader compiler program cg_compile say to each
// other, written down once for both ends. The Cg compiler runs only in the
// helper: a program text that makes it crash, recurse without end or take
// memory without bound stops that one compile, and the engine fails that one
// text.
//
// The engine sends a cg_compile_request: the text to compile and every file
// it includes, each read by the engine under the game's file rules (from the
// tree or from a pack), with the file each #include directive names already
// found. The helper hands the compiler nothing else, and answers with one
// cg_compile_reply. Numbers go as the machine holds them; a text is its
// length (32 bits) and its bytes.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/helper_limits.h"
#include "common/helper_process.h"

enum class cg_compile_result : uint8_t {
  compiled,  // `text` is the compiled program, for cgCreateProgram with CG_OBJECT
  failed,    // the compiler refused the text: `text` is its report
  refused,   // a file the text includes was refused: `text` says which and why
  stopped,   // the compiler crashed or went past a limit on it: `text` says which
};

// A program text or a file it includes.
struct cg_source {
  std::string path;     // game path, '/' between folders ("shaders/water.fs"); "" for a text of no file
  std::string text;     // empty when refused
  std::string refusal;  // why the file is not handed to the compiler; empty when it is read
  // The game path each #include directive of `text` names, in the order
  // cg_include_directives finds them.
  std::vector<std::string> targets;
};

struct cg_compile_request {
  std::string profile;  // as cgGetProfileString names it
  std::string entry;    // empty: the compiler's default, "main"
  std::vector<std::string> options;
  std::vector<cg_source> sources;  // the first is the text to compile
};

struct cg_compile_reply {
  cg_compile_result result = cg_compile_result::failed;
  std::string text;
  // Processor time the helper has used since it was started, in nanoseconds:
  // what this compile cost is the step from the reply before.
  uint64_t processor_ns = 0;
  uint32_t peak_kib = 0;  // the most memory it has held since its last fresh start
};

// What one compile may hand over: a program text and the files it includes
// hold together at most so many bytes (honest programs hold a few kilobytes;
// a megabyte of code keeps the compiler busy for seconds), in so many files.
constexpr uint32_t kCgTextMostBytes = 1u << 20;
constexpr uint32_t kCgSourcesMost = 64;
constexpr uint32_t kCgTargetsMost = 1024;  // #include directives of all the files together
constexpr uint32_t kCgPathMostBytes = 255;
// The compiled program of the profiles in use is a few kilobytes.
constexpr uint32_t kCgReplyMostBytes = 4u << 20;
constexpr uint32_t kCgOptionsMost = 64;

// What one compile may take before the helper stops it: honest programs
// compile in a few hundredths of a second and a few megabytes. The sanitizer
// build checks each of the compiler's allocations, which takes it some three
// times as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kCgCompileProcessorTime{3000};
#else
constexpr std::chrono::milliseconds kCgCompileProcessorTime{1000};
#endif
constexpr size_t kCgCompileMemoryBytes = size_t{256} << 20;
// How long the engine waits for the helper to take or answer a request: only
// a guard against a helper that hangs without working, far above what the
// processor-time limit lets a compile take on a busy machine.
constexpr std::chrono::seconds kCgCompilePatience{20};

// What the engine is told when the compiler stopped on a text.
inline std::string cg_stop_reason(helper_stop why) {
  switch (why) {
    case helper_stop::out_of_memory:
      return "the shader compiler ran out of the " + std::to_string(kCgCompileMemoryBytes >> 20) +
             " MiB of memory a shader may take";
    case helper_stop::out_of_time: {
      const auto ms = kCgCompileProcessorTime.count();
      return "the shader compiler took more than the " +
             (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms") +
             " of processor time a shader may take";
    }
    case helper_stop::crashed: break;
  }
  return "the shader compiler crashed on it";
}

namespace cg_wire {

inline bool send_text(helper_writer& out, const std::string& s) {
  const auto n = static_cast<uint32_t>(s.size());
  return s.size() <= kCgReplyMostBytes && out.write(&n, sizeof n) && out.write(s.data(), s.size());
}

inline bool receive_text(helper_reader& in, std::string& s, uint32_t most) {
  uint32_t n = 0;
  if (!in.read(&n, sizeof n) || n > most) return false;
  s.resize(n);
  return in.read(s.data(), n);
}

inline bool send_count(helper_writer& out, size_t count, uint32_t most) {
  const auto n = static_cast<uint32_t>(count);
  return count <= most && out.write(&n, sizeof n);
}

inline bool receive_count(helper_reader& in, uint32_t& n, uint32_t most) { return in.read(&n, sizeof n) && n <= most; }

}  // namespace cg_wire

inline bool cg_send(helper_writer& out, const cg_compile_request& r) {
  if (!cg_wire::send_text(out, r.profile) || !cg_wire::send_text(out, r.entry) ||
      !cg_wire::send_count(out, r.options.size(), kCgOptionsMost))
    return false;
  for (const std::string& option : r.options)
    if (!cg_wire::send_text(out, option)) return false;
  if (r.sources.empty() || !cg_wire::send_count(out, r.sources.size(), kCgSourcesMost)) return false;
  for (const cg_source& s : r.sources) {
    if (!cg_wire::send_text(out, s.path) || !cg_wire::send_text(out, s.text) || !cg_wire::send_text(out, s.refusal) ||
        !cg_wire::send_count(out, s.targets.size(), kCgTargetsMost))
      return false;
    for (const std::string& target : s.targets)
      if (!cg_wire::send_text(out, target)) return false;
  }
  return true;
}

inline bool cg_receive(helper_reader& in, cg_compile_request& r) {
  constexpr uint32_t kNameMost = 256;
  uint32_t count = 0;
  if (!cg_wire::receive_text(in, r.profile, kNameMost) || !cg_wire::receive_text(in, r.entry, kNameMost) ||
      !cg_wire::receive_count(in, count, kCgOptionsMost))
    return false;
  r.options.resize(count);
  for (std::string& option : r.options)
    if (!cg_wire::receive_text(in, option, kNameMost)) return false;
  if (!cg_wire::receive_count(in, count, kCgSourcesMost) || count == 0) return false;
  r.sources.resize(count);
  // The texts together, and the directives of all the files together, are
  // bounded as one.
  uint32_t text_left = kCgTextMostBytes, targets_left = kCgTargetsMost;
  for (cg_source& s : r.sources) {
    if (!cg_wire::receive_text(in, s.path, kCgPathMostBytes) || !cg_wire::receive_text(in, s.text, text_left) ||
        !cg_wire::receive_text(in, s.refusal, kNameMost) || !cg_wire::receive_count(in, count, targets_left))
      return false;
    text_left -= static_cast<uint32_t>(s.text.size());
    targets_left -= count;
    s.targets.resize(count);
    for (std::string& target : s.targets)
      if (!cg_wire::receive_text(in, target, kCgPathMostBytes)) return false;
  }
  return true;
}

inline bool cg_send(helper_writer& out, const cg_compile_reply& r) {
  return out.write(&r.result, sizeof r.result) && cg_wire::send_text(out, r.text) &&
         out.write(&r.processor_ns, sizeof r.processor_ns) && out.write(&r.peak_kib, sizeof r.peak_kib);
}

inline bool cg_receive(helper_reader& in, cg_compile_reply& r) {
  return in.read(&r.result, sizeof r.result) && r.result <= cg_compile_result::stopped &&
         cg_wire::receive_text(in, r.text, kCgReplyMostBytes) && in.read(&r.processor_ns, sizeof r.processor_ns) &&
         in.read(&r.peak_kib, sizeof r.peak_kib);
}
