#pragma once
// Writing a card's listed files out of the player's own executable file.
#include <string>

#include "platform/core/Classes.h"

// Finds the card index in exePath, writes every listed file into folder (ending in "/")
// under its listed name, and appends the target path of each file that it wrote or tried
// to write to extracted, in card index order. Writes nothing when the file cannot be
// opened, holds no complete card index, or folder is empty. Reports no file error: a file
// that cannot be written is missing, and a file cut short gets only the bytes left.
// A pending termination stops it between two files; it then deletes what it wrote and
// takes those entries out of extracted again.
void ExtractPayload(const std::string& exePath, const std::string& folder, TStringList& extracted);

// Whether a listed name is a plain file name that may be written into the folder.
bool IsPlainFileName(const std::string& name);
