/*
 * Starts the report with the runtime's latest error text, then appends the context's listing line
 * by line; a null context or a missing listing leaves the error text alone.
 */
#include "engine/cg_report.h"

#include <sstream>

std::string compile_failure_report(CGcontext context) {
  std::string report = cgGetErrorString(cgGetError());
  const char* listing = context ? cgGetLastListing(context) : nullptr;
  std::istringstream lines(listing ? listing : "");
  int kept = 0, left = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    // Once twelve lines are kept, further non-empty lines are only counted.
    if (kept == kListingLines) {
      ++left;
      continue;
    }
    report += '\n' + line;
    ++kept;
  }
  if (left > 0) report += "\n(" + std::to_string(left) + " more lines of the listing)";
  return report;
}
