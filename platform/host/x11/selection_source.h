// Our side as the clipboard's owner: answers other programs' requests for
// the text. A text larger than one request may carry goes in pieces (the
// ICCCM's INCR transfer), each sent when the reader has taken the last.
#pragma once

#include "host/x11/selection_atoms.h"
#include "host/x11/window_property.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::x11 {

class SelectionSource {
public:
    using Clock = std::chrono::steady_clock;

    // chunk: the most bytes one property change may carry.
    SelectionSource(::Display* d, const SelectionAtoms& atoms, std::size_t chunk)
        : display_(d), atoms_(atoms), chunk_(chunk) {}

    // The text offered as selection (the clipboard, PRIMARY) from now on;
    // nothing when we no longer own it. Transfers under way finish with the
    // text they began with.
    void setText(Atom selection, std::shared_ptr<const std::string> utf8) {
        texts_[selection] = std::move(utf8);
    }

    // The text of selection in the form target asks for; nothing for a form
    // we lack, or a selection we do not own.
    std::optional<Property> convert(Atom selection, Atom target) const;

    void answer(const XSelectionRequestEvent& request, Clock::time_point now);
    // A reader took a piece: the next one follows.
    void propertyDeleted(Window w, Atom name, Clock::time_point now);
    void windowDestroyed(Window w);
    // Drops transfers whose reader stopped taking pieces; returns when the
    // next one would stall.
    std::optional<Clock::time_point> expire(Clock::time_point now);

private:
    struct Transfer {
        Window reader;
        Atom property;
        std::shared_ptr<const Property> value;
        std::size_t sent = 0; // elements
        Clock::time_point deadline;
    };

    void startTransfer(Window reader, Atom property, Property value, Clock::time_point now);
    std::vector<Transfer>::iterator finish(std::vector<Transfer>::iterator t);

    ::Display* display_;
    SelectionAtoms atoms_;
    std::size_t chunk_;
    std::map<Atom, std::shared_ptr<const std::string>> texts_;
    std::vector<Transfer> transfers_;
};

} // namespace host::x11
