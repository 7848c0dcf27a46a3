// The two capitalisation rules. Both lower-case the whole text first.
#pragma once

#include <string>
#include <string_view>

namespace tarvisk {

// The first non-space character of the text, and after every '.' or '!', in upper case. The result
// has the length of the text. (An empty text gives ""; the window leaves its output alone then.)
std::string CapitalizeAfterPeriod(std::string_view text);

// Every space dropped; the first character and the one after each run of spaces in upper case.
std::string CapitalizeAfterSpace(std::string_view text);

// Streaming forms for inputs of any size: feed chunks in order; any chunking gives the one-shot
// result. Neither holds anything back, so there is nothing to finish. Their one state, whether the
// next letter is capitalised, follows from the text before it alone (StateAfter: the state after
// `chunk` when it was `before` at its start), so pieces of one text can be done side by side.
class PeriodCapitalizer {
 public:
  void Feed(std::string_view chunk, std::string& out);
  static bool StateAfter(std::string_view chunk, bool before);
  void SetState(bool capitalizeNext) { capitalizeNext_ = capitalizeNext; }

 private:
  bool capitalizeNext_ = true;
};

class SpaceCapitalizer {
 public:
  void Feed(std::string_view chunk, std::string& out);
  static bool StateAfter(std::string_view chunk, bool before);
  void SetState(bool capitalizeNext) { capitalizeNext_ = capitalizeNext; }

 private:
  bool capitalizeNext_ = true;
};

}  // namespace tarvisk
