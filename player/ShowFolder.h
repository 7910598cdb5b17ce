#pragma once
// Where a program finds the show when no folder is named (--data): the first
// of these folders that holds the timeline file.
//   1. data/ in the working directory: a build folder, or a show of one's own;
//   2. data/ beside the program itself: a release folder, started from
//      anywhere;
//   3. the installed example show, share/vyn/example beside the install's
//      bin/, found from the program's own place (/proc/self/exe), so an
//      install still finds it after its prefix was moved.
//
// What this does NOT do: look into the timeline; a broken one is found, and
// reported when it is read.

#include <string>
#include <vector>

namespace ShowFolder {

// The show's folder in the working directory and beside a release's player.
inline constexpr const char* LocalName = "data";

// The folders searched, in order, as their bytes: the working directory's
// as "data", the others as absolute paths.
std::vector<std::string> SearchOrder();

// The first folder of SearchOrder that holds the timeline file; "" after one
// error line naming every folder searched.
std::string Find();

}  // namespace ShowFolder
