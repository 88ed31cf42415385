#pragma once
// What the engine and its shader compiler program cg_compile say to each
// other, written down once for both ends. The Cg compiler runs only in the
// helper: a program text that makes it crash, recurse without end or take
// memory without bound ends the helper, and the engine fails that one text.
//
// The engine sends a cg_compile_request; the helper answers with one
// cg_compile_reply. Numbers go as the machine holds them; a text is its
// length (32 bits) and its bytes.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/helper_process.h"

enum class cg_compile_result : uint8_t {
  compiled,  // `text` is the compiled program, for cgCreateProgram with CG_OBJECT
  failed,    // the compiler refused the text: `text` is its report
  refused,   // a file the text includes was refused: `text` says which and why
};

struct cg_compile_request {
  std::string profile;  // as cgGetProfileString names it
  std::string entry;    // empty: the compiler's default, "main"
  std::vector<std::string> options;
  std::string text;
};

struct cg_compile_reply {
  cg_compile_result result = cg_compile_result::failed;
  std::string text;
};

// The most a program text and what it includes may hold, and the most a
// reply may: compiled programs of the profiles in use are a few kilobytes.
constexpr uint32_t kCgTextMostBytes = 64u << 20;
constexpr uint32_t kCgReplyMostBytes = 4u << 20;
constexpr uint32_t kCgOptionsMost = 64;

// What one compile may take before the helper is ended: honest programs
// compile in a fraction of a second and a few megabytes.
constexpr std::chrono::seconds kCgCompileProcessorTime{3};
constexpr size_t kCgCompileMemoryBytes = size_t{512} << 20;
// How long the engine waits for the helper to take or answer a request.
constexpr std::chrono::seconds kCgCompilePatience{8};

namespace cg_wire {

inline bool send_text(helper_writer& out, const std::string& s) {
  const auto n = static_cast<uint32_t>(s.size());
  return s.size() <= kCgTextMostBytes && out.write(&n, sizeof n) && out.write(s.data(), s.size());
}

inline bool receive_text(helper_reader& in, std::string& s, uint32_t most) {
  uint32_t n = 0;
  if (!in.read(&n, sizeof n) || n > most) return false;
  s.resize(n);
  return in.read(s.data(), n);
}

}  // namespace cg_wire

inline bool cg_send(helper_writer& out, const cg_compile_request& r) {
  const auto count = static_cast<uint32_t>(r.options.size());
  if (count > kCgOptionsMost) return false;
  if (!cg_wire::send_text(out, r.profile) || !cg_wire::send_text(out, r.entry) || !out.write(&count, sizeof count))
    return false;
  for (const std::string& option : r.options)
    if (!cg_wire::send_text(out, option)) return false;
  return cg_wire::send_text(out, r.text);
}

inline bool cg_receive(helper_reader& in, cg_compile_request& r) {
  constexpr uint32_t kNameMost = 256;
  uint32_t count = 0;
  if (!cg_wire::receive_text(in, r.profile, kNameMost) || !cg_wire::receive_text(in, r.entry, kNameMost) ||
      !in.read(&count, sizeof count) || count > kCgOptionsMost)
    return false;
  r.options.resize(count);
  for (std::string& option : r.options)
    if (!cg_wire::receive_text(in, option, kNameMost)) return false;
  return cg_wire::receive_text(in, r.text, kCgTextMostBytes);
}

inline bool cg_send(helper_writer& out, const cg_compile_reply& r) {
  return out.write(&r.result, sizeof r.result) && r.text.size() <= kCgReplyMostBytes && cg_wire::send_text(out, r.text);
}

inline bool cg_receive(helper_reader& in, cg_compile_reply& r) {
  return in.read(&r.result, sizeof r.result) && r.result <= cg_compile_result::refused &&
         cg_wire::receive_text(in, r.text, kCgReplyMostBytes);
}
