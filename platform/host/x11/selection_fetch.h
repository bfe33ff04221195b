// One request of ours for a selection's content (the clipboard's, the
// primary selection's) in a given form, from the program that owns it: the owner puts the value on
// our window, whole or in pieces (INCR), or refuses. Forms are tried in the order given.
#pragma once

#include "host/x11/selection_atoms.h"
#include "host/x11/window_property.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace host::x11 {

class SelectionFetch {
public:
    using Clock = std::chrono::steady_clock;

    // what: the selection's name in the failure; types: those a value may
    // have (an owner may answer with another form than the one asked for);
    // limit: the most bytes accepted.
    SelectionFetch(::Display* d, const SelectionAtoms& atoms, Atom selection, std::string what,
                   Window window, std::vector<Atom> targets, std::vector<Atom> types,
                   std::size_t limit, Clock::time_point now);

    // Each returns true once the fetch is over, with a value or a failure.
    bool notified(const XSelectionEvent& e, Clock::time_point now);
    bool propertyChanged(const XPropertyEvent& e, Clock::time_point now);
    bool expired(Clock::time_point now);

    Clock::time_point deadline() const { return deadline_; }
    // After the end: the value, with type None when there is none, and why not.
    Property takeValue() { return std::move(value_); }
    const std::string& failure() const { return failure_; }

private:
    void ask(Clock::time_point now);
    bool fail(std::string why);
    bool tooLarge();
    bool arrived(Clock::time_point now);
    std::string forms() const;

    ::Display* display_;
    SelectionAtoms atoms_;
    Atom selection_;
    std::string what_;
    Window window_;
    std::vector<Atom> targets_;
    std::vector<Atom> types_;
    std::string answeredTypes_; // the unwanted types owners answered with
    std::size_t next_ = 0;      // the form asked for is targets_[next_ - 1]
    std::size_t limit_;
    bool incremental_ = false;
    Clock::time_point deadline_;
    Property value_;
    std::string failure_;
};

} // namespace host::x11
