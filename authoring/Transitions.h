#pragma once
// The dialogs' transition lists. Rows keep the name as the list shows it, trailing blank
// included; the card script carries its position in the list.
#include <string>
#include <vector>

namespace authoring {

// The window opening's four names, counted from 0.
const std::vector<std::string>& WindowOpeningTransitions();
// The twelve names of backgrounds and restored backgrounds, counted from 1.
const std::vector<std::string>& BackgroundTransitions();
// The six names of texts, counted from 1.
const std::vector<std::string>& TextTransitions();

}  // namespace authoring
