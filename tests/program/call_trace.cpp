/*
 * Turns a text trace of calls into records and compares them with a list of pattern lines, where
 * "$name" stands for one word and "..." for any run of calls. Text goes through parseTrace, may be
 * narrowed by selectCalls, and ends in matchCalls, which returns an empty string on success or a
 * marked listing on failure. The caller's bindings change only on a full match, so they can carry
 * values from one match to the next.
 */
#include "call_trace.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace qvtest {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// A line of spaces only counts as all indent, which keeps substr in parseTrace within range.
size_t indentOf(const std::string& line) {
    size_t n = line.find_first_not_of(' ');
    return n == std::string::npos ? line.size() : n;
}

// Whether one call matches one pattern line; bindings are kept only on a match.
bool matchLine(const std::string& call, const std::string& pattern, Bindings& bound) {
    if (indentOf(call) != indentOf(pattern))
        return false;
    std::vector<std::string> c = words(call), p = words(pattern);
    if (c.size() != p.size())
        return false;
    // Work on a copy, so a mismatch at a later word leaves no half-made bindings.
    Bindings fresh = bound;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == "$_")
            continue;
        if (p[i].size() > 1 && p[i][0] == '$') {
            // The first use binds and later uses must agree: "$h $h" matches "7 7" but not "7 8".
            // "$_" never binds.
            auto [it, inserted] = fresh.emplace(p[i], c[i]);
            if (!inserted && it->second != c[i])
                return false;
        } else if (p[i] != c[i]) {
            return false;
        }
    }
    bound = fresh;
    return true;
}

} // namespace

// Counts from 0 after the call's name: for "Foo a b", arg(1) is "b" and arg(2) is empty.
std::string TracedCall::arg(size_t n) const {
    std::vector<std::string> w = words(call);
    return n + 1 < w.size() ? w[n + 1] : std::string();
}

std::vector<TracedCall> parseTrace(const std::string& text) {
    std::vector<TracedCall> calls;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // One blank ends the thread name and the rest is indent, two per level: "T1" and five
        // blanks give depth 2.
        size_t blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        TracedCall c;
        c.thread = line.substr(0, blank);
        std::string rest = line.substr(blank + 1);
        size_t indent = indentOf(rest);
        c.depth = static_cast<int>(indent / 2);
        c.call = rest.substr(indent);
        calls.push_back(c);
    }
    return calls;
}

std::vector<TracedCall> selectCalls(const std::vector<TracedCall>& calls,
                                    const std::function<bool(const TracedCall&)>& keep) {
    std::vector<TracedCall> out;
    for (const TracedCall& c : calls)
        if (keep(c))
            out.push_back(c);
    return out;
}

namespace {

// Matches calls[c...] with patterns[p...]; on failure, keeps in furthest the
// pattern line and the call it could not match, the furthest reached.
bool matchFrom(const std::vector<TracedCall>& calls, size_t c,
               const std::vector<std::string>& patterns, size_t p, Bindings& bound,
               std::pair<size_t, size_t>& furthest) {
    for (; p < patterns.size(); ++p, ++c) {
        if (patterns[p] == "...") {
            // Tries the shortest gap first, even an empty one, and goes up to the end so that a
            // final "..." can match. Each try starts from fresh bindings.
            for (size_t from = c; from <= calls.size(); ++from) {
                Bindings tried = bound;
                if (matchFrom(calls, from, patterns, p + 1, tried, furthest)) {
                    bound = tried;
                    return true;
                }
            }
            return false;
        }
        if (c >= calls.size() || !matchLine(calls[c].indented(), patterns[p], bound)) {
            // Pairs compare by pattern line first, so (3, 5) beats (2, 9).
            furthest = std::max(furthest, std::make_pair(p, c));
            return false;
        }
    }
    if (c == calls.size())
        return true;
    // Calls were left over; p is past the last pattern, so the report marks only a call.
    furthest = std::max(furthest, std::make_pair(p, c));
    return false;
}

} // namespace

std::string matchCalls(const std::vector<TracedCall>& calls,
                       const std::vector<std::string>& patterns, Bindings& bound) {
    std::pair<size_t, size_t> furthest{0, 0};
    Bindings tried = bound;
    if (matchFrom(calls, 0, patterns, 0, tried, furthest)) {
        bound = tried;
        return "";
    }
    std::ostringstream out;
    out << "pattern line " << furthest.first << " does not match call " << furthest.second
        << "\nexpected:\n";
    for (size_t k = 0; k < patterns.size(); ++k)
        out << (k == furthest.first ? "> " : "  ") << patterns[k] << "\n";
    out << "traced:\n";
    for (size_t k = 0; k < calls.size(); ++k)
        out << (k == furthest.second ? "> " : "  ") << calls[k].indented() << "\n";
    return out.str();
}

} // namespace qvtest
