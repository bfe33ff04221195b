/*
 * Decides whether a named call should fail, using rules parsed from DOS_FAIL on first use; later
 * changes to the variable go unnoticed. One mutex covers both the parsing and the counting.
 */
#include "fault_injection.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace dos {

namespace {

struct Rule {
    long nth = 0; // 0: every call
    long calls = 0;
};

std::mutex lock;

std::map<std::string, Rule>& rules() {
    static std::map<std::string, Rule>* r = [] {
        auto* m = new std::map<std::string, Rule>();
        if (const char* env = std::getenv("DOS_FAIL")) {
            std::stringstream in(env);
            std::string item;
            while (std::getline(in, item, ',')) {
                Rule rule;
                auto colon = item.find(':');
                if (colon != std::string::npos) {
                    // "read:2" stores nth 2 under "read"; with no number after the colon atol
                    // yields 0, so every call fails.
                    rule.nth = std::atol(item.c_str() + colon + 1);
                    item.resize(colon);
                }
                (*m)[item] = rule;
            }
        }
        return m;
    }();
    return *r;
}

} // namespace

bool injectedFailure(const char* name) {
    std::lock_guard<std::mutex> g(lock);
    auto& r = rules();
    if (r.empty())
        return false;
    auto it = r.find(name);
    if (it == r.end())
        return false;
    Rule& rule = it->second;
    // Counted before the test, so calls are numbered from 1: nth 2 gives false, true, false.
    ++rule.calls;
    return rule.nth == 0 || rule.calls == rule.nth;
}

} // namespace dos
