#pragma once
// The report of a Cg compile that has just failed, shared by the engine and
// its compiler program.
#include <Cg/cg.h>

#include <string>

// Lines of a compiler's listing a report keeps; a listing longer than that
// ends with a line that says how many were left out.
constexpr int kListingLines = 12;

// The report of the compile that has just failed in the context: the
// runtime's error text, then the compiler's listing, lines separated by line
// feeds.
std::string compile_failure_report(CGcontext context);
