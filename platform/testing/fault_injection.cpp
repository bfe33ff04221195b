#include "base/fault_injection.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace base {

namespace {

struct Rule {
    long nth = 0; // 0: every call
    long calls = 0;
};

using Rules = std::map<std::string, Rule>;

std::mutex lock;

Rules parseRules(const char* variable) {
    Rules rules;
    const char* env = std::getenv(variable);
    if (env == nullptr)
        return rules;
    std::stringstream in(env);
    std::string item;
    while (std::getline(in, item, ',')) {
        Rule rule;
        auto colon = item.find(':');
        if (colon != std::string::npos) {
            rule.nth = std::atol(item.c_str() + colon + 1);
            item.resize(colon);
        }
        rules[item] = rule;
    }
    return rules;
}

} // namespace

bool testHooksArmed() {
    static const bool armed = [] {
        const char* value = std::getenv("QV_TEST_HOOKS");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return armed;
}

bool injectedFailure(const char* variable, const char* name) {
    // Unarmed, as every real run is, a call costs no lock: reads and window
    // creation ask on every call.
    if (!testHooksArmed())
        return false;
    std::lock_guard<std::mutex> g(lock);
    // Read once per variable; never destroyed, as calls may come during exit.
    static auto& byVariable = *new std::map<std::string, Rules>();
    auto found = byVariable.find(variable);
    if (found == byVariable.end())
        found = byVariable.emplace(variable, parseRules(variable)).first;
    Rules& rules = found->second;
    auto it = rules.find(name);
    if (it == rules.end())
        return false;
    Rule& rule = it->second;
    ++rule.calls;
    return rule.nth == 0 || rule.calls == rule.nth;
}

} // namespace base
