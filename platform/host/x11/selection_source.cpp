/*
 * Answers other programs' requests for the selections we own. answer() converts the text to the
 * form asked for and puts it on the reader's window, whole if it fits in one chunk, otherwise by
 * starting an incremental (INCR) transfer. From then on the reader sets the pace: each deletion of
 * the property makes propertyDeleted put the next piece there. A transfer leaves the shared list
 * when its empty last piece is put, its window is destroyed, its deadline passes or a new request
 * replaces it.
 */
#include "host/x11/selection_source.h"

#include "host/sdl/driver_log.h"
#include "host/x11/latin1.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace host::x11 {

namespace {

// A reader that takes no piece for this long has gone or hangs.
constexpr auto kStall = std::chrono::seconds(10);

std::string hex(Window w) {
    char s[24];
    std::snprintf(s, sizeof s, "0x%lx", w);
    return s;
}

} // namespace

// The result holds its own copy of the text, so a transfer under way is not affected when the
// selection gets a new text. Nothing is returned for a selection without a text or a form not
// offered, which answer() turns into a refusal.
std::optional<Property> SelectionSource::convert(Atom selection, Atom target) const {
    auto owned = texts_.find(selection);
    if (owned == texts_.end() || !owned->second)
        return std::nullopt;
    const std::string& text = *owned->second;
    if (target == atoms_.targets) {
        // Xlib takes 32-bit format data as an array of long, even where long has 8 bytes, so the
        // atoms are appended at that size.
        Property p{XA_ATOM, 32, {}};
        for (Atom a : {atoms_.targets, atoms_.utf8, Atom(XA_STRING), atoms_.text})
            p.bytes.append(reinterpret_cast<const char*>(&a), sizeof(long));
        return p;
    }
    // A reader that asks for TEXT leaves the choice of encoding to the owner and learns it from
    // the type of the value.
    if (target == atoms_.utf8 || target == atoms_.text)
        return Property{atoms_.utf8, 8, text};
    if (target == XA_STRING)
        return Property{XA_STRING, 8, latin1FromUtf8(text)};
    return std::nullopt;
}

void SelectionSource::answer(const XSelectionRequestEvent& request, Clock::time_point now) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None; // refused unless converted below
    // Programs of the oldest convention name no property: the target's name serves.
    Atom property = request.property != None ? request.property : request.target;
    std::optional<Property> value = convert(request.selection, request.target);
    if (value) {
        if (value->bytes.size() <= chunk_)
            putProperty(display_, request.requestor, property, *value, 0, value->elements());
        else
            startTransfer(request.requestor, property, std::move(*value), now);
        reply.property = property;
    }
    // Sent last: the notification tells the reader that the value, or the INCR announcement, is
    // already on its window.
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

void SelectionSource::startTransfer(Window reader, Atom property, Property value,
                                    Clock::time_point now) {
    // A new request for the same property replaces one under way.
    if (auto t = std::find_if(
            transfers_.begin(), transfers_.end(),
            [&](const Transfer& t) { return t.reader == reader && t.property == property; });
        t != transfers_.end())
        transfers_.erase(t);
    // The reader's deletions of the property pace the pieces; its end ends them.
    XSelectInput(display_, reader, PropertyChangeMask | StructureNotifyMask);
    // The announcement carries a lower bound of the size.
    long size = static_cast<long>(value.bytes.size());
    // Events were selected above, before this request, so the reader's deletion of the
    // announcement cannot be missed. That deletion brings the first piece.
    XChangeProperty(display_, reader, property, atoms_.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    transfers_.push_back(
        {reader, property, std::make_shared<const Property>(std::move(value)), 0, now + kStall});
}

void SelectionSource::propertyDeleted(Window w, Atom name, Clock::time_point now) {
    auto t = std::find_if(transfers_.begin(), transfers_.end(),
                          [&](const Transfer& t) { return t.reader == w && t.property == name; });
    if (t == transfers_.end())
        return;
    // Counted in elements, not bytes. With a chunk of 1000, a text of 2500 bytes goes as 1000,
    // 1000, 500 and then 0.
    std::size_t count = std::min(chunk_ / t->value->elementSize(), t->value->elements() - t->sent);
    // The last piece is an empty one: it tells the reader that all came.
    putProperty(display_, w, name, *t->value, t->sent, count);
    if (count == 0) {
        finish(t);
        return;
    }
    t->sent += count;
    t->deadline = now + kStall;
}

// No events are deselected as in finish(): the window is gone, and a request naming it would be an
// error.
void SelectionSource::windowDestroyed(Window w) {
    std::erase_if(transfers_, [w](const Transfer& t) { return t.reader == w; });
}

std::vector<SelectionSource::Transfer>::iterator
SelectionSource::finish(std::vector<Transfer>::iterator t) {
    // Copied first, since erasing invalidates t. The iterator returned is the one after the erased
    // transfer, which lets expire() go on with its loop.
    Window reader = t->reader;
    t = transfers_.erase(t);
    // The reader's events concern us no more once its last transfer ended.
    if (std::none_of(transfers_.begin(), transfers_.end(),
                     [reader](const Transfer& o) { return o.reader == reader; }))
        XSelectInput(display_, reader, NoEventMask);
    return t;
}

// Drops the transfers whose deadline has come and returns the earliest one left, or nothing when
// no transfer remains.
std::optional<SelectionSource::Clock::time_point> SelectionSource::expire(Clock::time_point now) {
    for (auto t = transfers_.begin(); t != transfers_.end();) {
        if (t->deadline > now) {
            ++t;
            continue;
        }
        sdl::logLine("clipboard: the program reading it (window " + hex(t->reader) +
                     ") stopped taking the text after " +
                     std::to_string(t->sent * t->value->elementSize()) + " of " +
                     std::to_string(t->value->bytes.size()) + " bytes; the transfer is dropped");
        t = finish(t);
    }
    std::optional<Clock::time_point> next;
    for (const Transfer& t : transfers_)
        next = next ? std::min(*next, t.deadline) : t.deadline;
    return next;
}

} // namespace host::x11
