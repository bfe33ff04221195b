// The call trace the test build of the program writes with PM_TRACE (see
// platform/testing/call_trace.cpp), read back and compared with what the
// program must call.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qvtest {

// In the environment of a Program: the trace goes to trace.txt in its folder.
inline const char* const kTraceCalls = "PM_TRACE=trace.txt";

struct TracedCall {
    std::string thread; // "main", "t<id>" or "other"
    int depth = 0;      // how many traced calls it was made inside
    std::string call;   // the call, its arguments and " = result"
    // The call as a pattern line shows it: two blanks per depth first.
    std::string indented() const { return std::string(static_cast<size_t>(depth) * 2, ' ') + call; }
    std::string name() const { return call.substr(0, call.find(' ')); }
    // The nth word after the name (0: the first argument).
    std::string arg(size_t n) const;
};

std::vector<TracedCall> parseTrace(const std::string& text);

std::vector<TracedCall> selectCalls(const std::vector<TracedCall>& calls,
                                    const std::function<bool(const TracedCall&)>& keep);

// Names bound while matching: "$frame" -> "536870913".
using Bindings = std::map<std::string, std::string>;

// Compares calls with pattern lines one for one, word for word (indent
// included). In a pattern, "$name" stands for any word, and once bound for
// that word only; "$_" stands for any word each time; a line "..." for any
// calls, none included. Returns "" when all match (and binds the names),
// else where they part, with both lists.
std::string matchCalls(const std::vector<TracedCall>& calls,
                       const std::vector<std::string>& patterns, Bindings& bound);

} // namespace qvtest
