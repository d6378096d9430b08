#pragma once
// Replacing a file whole: the bytes go into a temporary file beside it, which is then
// renamed over it, so that a write that fails half way never leaves a half file in the
// place of a good one.
#include <string>

// Raises EInOutError when the file cannot be written; the temporary file is removed then
// and a file that was there before stays as it was. A file replaced keeps its permissions.
// Through a symbolic link, the file that it names is replaced and the link stays a link.
void WriteFileAtomically(const std::string& path, const std::string& bytes);
