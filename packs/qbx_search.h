#pragma once
// Directory search for loose files through the Windows file search.
#include <string>
#include <vector>

enum class qbx_search_result {
  no_handle,    // the search could not start (nothing matches, or no folder)
  broken,       // it ended with an error other than "no more files"
  complete,
};

// Collects the names (without folder) of the files matching `pattern`
// ("base\*.qbx"), in the order the search returns them. Names that do not fit
// the library's 255-character fields are passed over with an error line.
qbx_search_result qbx_find_files(const std::string& pattern, std::vector<std::string>& names);
