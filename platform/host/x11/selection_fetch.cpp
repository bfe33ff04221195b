#include "host/x11/selection_fetch.h"

#include <algorithm>
#include <cstring>

namespace host::x11 {

namespace {

// An owner that neither answers nor sends a piece for this long has gone or
// hangs; the window system is waiting meanwhile.
constexpr auto kStall = std::chrono::seconds(5);

std::string atomName(::Display* d, Atom a) {
    char* name = a != None ? XGetAtomName(d, a) : nullptr;
    std::string s = name ? name : "?";
    if (name)
        XFree(name);
    return s;
}

} // namespace

SelectionFetch::SelectionFetch(::Display* d, const SelectionAtoms& atoms, Atom selection,
                               std::string what, Window window, std::vector<Atom> targets,
                               std::vector<Atom> types, std::size_t limit, Clock::time_point now)
    : display_(d), atoms_(atoms), selection_(selection), what_(std::move(what)), window_(window),
      targets_(std::move(targets)), types_(std::move(types)), limit_(limit) {
    ask(now);
}

void SelectionFetch::ask(Clock::time_point now) {
    // Left from a transfer given up earlier: it must not pass for the answer.
    XDeleteProperty(display_, window_, atoms_.inbox);
    XConvertSelection(display_, selection_, targets_[next_++], atoms_.inbox, window_, CurrentTime);
    deadline_ = now + kStall;
}

bool SelectionFetch::fail(std::string why) {
    value_ = Property{};
    failure_ = std::move(why);
    return true;
}

bool SelectionFetch::tooLarge() {
    return fail(what_ + " holds more than " + std::to_string(limit_ >> 20) +
                " MiB; nothing was taken");
}

bool SelectionFetch::notified(const XSelectionEvent& e, Clock::time_point now) {
    if (incremental_ || e.selection != selection_ || e.target != targets_[next_ - 1])
        return false;
    if (e.property == None) {
        if (next_ < targets_.size()) {
            ask(now);
            return false;
        }
        return fail("the program that owns " + what_ + " refused to give it as " + forms() +
                    answeredTypes_);
    }
    value_ = takeProperty(display_, window_, e.property, limit_);
    if (value_.type == None)
        return fail("the program that owns " + what_ + " announced it but left nothing");
    if (value_.bytes.size() > limit_)
        return tooLarge();
    if (value_.type != atoms_.incr)
        return arrived(now);
    // The announcement gives at least the size: one too large is refused at
    // once instead of being read in pieces first.
    if (value_.format == 32 && value_.elements() >= 1) {
        long announced = 0;
        std::memcpy(&announced, value_.bytes.data(), sizeof announced);
        if (announced > 0 && static_cast<unsigned long>(announced) > limit_)
            return tooLarge();
    }
    // Deleting the announcement (done by reading it) asks for the first piece.
    incremental_ = true;
    value_.bytes.clear();
    value_.type = None;
    deadline_ = now + kStall;
    return false;
}

bool SelectionFetch::propertyChanged(const XPropertyEvent& e, Clock::time_point now) {
    if (!incremental_ || e.window != window_ || e.atom != atoms_.inbox ||
        e.state != PropertyNewValue)
        return false;
    Property piece = takeProperty(display_, window_, atoms_.inbox, limit_);
    if (piece.type == None)
        return false; // the event of a piece already read
    deadline_ = now + kStall;
    if (value_.type == None) {
        value_.type = piece.type;
        value_.format = piece.format;
    }
    if (piece.bytes.empty())
        return arrived(now); // an empty piece ends the transfer
    value_.bytes += piece.bytes;
    if (value_.bytes.size() > limit_)
        return tooLarge();
    return false;
}

bool SelectionFetch::arrived(Clock::time_point now) {
    if (std::find(types_.begin(), types_.end(), value_.type) != types_.end())
        return true;
    std::string type = atomName(display_, value_.type);
    if (answeredTypes_.find(type) == std::string::npos)
        answeredTypes_ += (answeredTypes_.empty() ? "; it answered with " : ", ") + type;
    incremental_ = false;
    value_ = Property{};
    if (next_ < targets_.size()) {
        ask(now);
        return false;
    }
    return fail("the program that owns " + what_ + " gave no " + forms() + answeredTypes_);
}

std::string SelectionFetch::forms() const {
    std::string forms;
    for (Atom t : targets_)
        forms += (forms.empty() ? "" : " or ") + atomName(display_, t);
    return forms;
}

bool SelectionFetch::expired(Clock::time_point now) {
    if (now < deadline_)
        return false;
    if (incremental_)
        return fail("the program that owns " + what_ + " stopped sending it after " +
                    std::to_string(value_.bytes.size()) + " bytes");
    return fail("the program that owns " + what_ + " did not answer");
}

} // namespace host::x11
