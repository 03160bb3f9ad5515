#pragma once
// A new, private file for a replacement's new or old content: created with
// O_EXCL and mode 0600 under a name no other file has, ".<name>.<random>.tmp",
// so that it is hidden from plain listings and tells what it belongs to.
#include <string>


namespace vorn::host {

// The open descriptor (read and write), with `path` set; -1 with `error` set
// to an errno when no such file can be made in `directory`.
int createTempFile(const std::string& directory, const std::string& name, std::string& path, int& error);

}  // namespace vorn::host
