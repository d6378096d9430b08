/*
 * Supplies the names for the transition boxes, each list built on its first call and shared by
 * reference afterwards. The order is part of the data: moving or inserting a name changes the
 * number of those behind it.
 */
#include "authoring/Transitions.h"

namespace authoring {

const std::vector<std::string>& WindowOpeningTransitions() {
  static const std::vector<std::string> items{"No transition", "Zoom", "Slide down", "Slide right"};
  return items;
}

const std::vector<std::string>& BackgroundTransitions() {
  // Counted from 1, "Scroll Down" is 1, "Blinds" is 5 and "Unfold" is 12.
  static const std::vector<std::string> items{"Scroll Down",       "Scroll Up",          "Scroll Left ",
                                              "Scroll Right",      "Blinds",             "Mosaic",
                                              "Open Horizontally", "Close Horizontally", "Open Vertically",
                                              "Close Vertically",  "Zoom",               "Unfold"};
  return items;
}

const std::vector<std::string>& TextTransitions() {
  static const std::vector<std::string> items{"Slide Down", "Slide Up", "Slide Left ", "Slide Right", "Blinds", "Mosaic"};
  return items;
}

}  // namespace authoring
