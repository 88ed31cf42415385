// What a helper does when its library stops on a request (helper_on_stop in
// helper_limits.h). Kept apart from the limits: only a helper program that
// installs it links this file, with the one routine below it puts in place of
// the C library's.
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "common/helper_limits.h"

namespace {

// The signals a stop comes by: the processor-time limit and the crashes.
constexpr int kStopSignals[] = {SIGXCPU, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void (*on_stop)(helper_stop) = nullptr;

void stop_handler(int signal) {
  // An allocation that failed leaves ENOMEM behind; the crash that follows
  // it (the library using what it did not get) is a want of memory.
  const int error = errno;
  helper_stop why = helper_stop::crashed;
  if (signal == SIGXCPU)
    why = helper_stop::out_of_time;
  else if (error == ENOMEM)
    why = helper_stop::out_of_memory;
  if (on_stop) on_stop(why);
  ::_exit(128 + signal);
}

bool is_stop_signal(int signal) {
  for (int s : kStopSignals)
    if (s == signal) return true;
  return false;
}

// The stop handler, on the stack of its own, with every stop signal held
// back while it runs: a second stop (the processor-time limit while a crash
// is being told) would write a reply into the middle of the first.
struct sigaction stop_action() {
  struct sigaction action {};
  action.sa_handler = stop_handler;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int s : kStopSignals) sigaddset(&action.sa_mask, s);
  return action;
}

}  // namespace

// A library may swap a handler of its own in for a while with signal() and
// put back what signal() gave it: signal() knows nothing of a handler's own
// stack, and put back that way the stop handler would run on the stack that
// overflowed, which cannot be done, and the helper would end without a word.
// This signal() puts the stop handler back as it was installed; any other
// handler goes in as the C library's signal() installs it.
extern "C" __attribute__((visibility("default"))) sighandler_t signal(int sig, sighandler_t handler) {
  struct sigaction action {};
  if (handler == stop_handler && is_stop_signal(sig)) {
    action = stop_action();
  } else {
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
  }
  struct sigaction before {};
  if (::sigaction(sig, &action, &before) != 0) return SIG_ERR;
  return before.sa_handler;
}

void helper_on_stop(void (*stopped)(helper_stop)) {
  on_stop = stopped;
  // A stack overflow leaves no stack to handle it on.
  static char handler_stack[256 * 1024];
  stack_t stack{};
  stack.ss_sp = handler_stack;
  stack.ss_size = sizeof handler_stack;
  ::sigaltstack(&stack, nullptr);
  const struct sigaction action = stop_action();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : kStopSignals) {
    // A stop held back while the last image told of another is pending
    // still: ignoring it drops it, for it belongs to a request answered.
    ::sigaction(signal, &ignore, nullptr);
    ::sigaction(signal, &action, nullptr);
    sigaddset(&signals, signal);
  }
  // A fresh start made from the handler keeps the handler's mask: the
  // signals would stay blocked, and a crash blocked is a plain kill.
  ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}
