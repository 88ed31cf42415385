#pragma once
// The network procedures of the shipped core, bound by name through
// getCoreAPI and its procedure table as a client of the core binds them; the
// core's messages are caught in net_lines.
#include "network_test_support.h"

#include "core/core_mox2.h"

template <typename T>
T proc(const char* name) {
  static core_mox2* core = [] {
    core_mox2* c = getCoreAPI();
    c->setOutput(net_record);
    return c;
  }();
  return reinterpret_cast<T>(core->getProcAddress(name));
}
