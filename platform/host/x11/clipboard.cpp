#include "host/x11/clipboard.h"

#include "host/sdl/driver_log.h"
#include "host/x11/latin1.h"
#include "host/x11/selection_fetch.h"
#include "host/x11/selection_source.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

namespace host::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// What a property change spends on its own header, within the largest request.
constexpr std::size_t kRequestHeader = 64;
// Larger pieces gain little and hold more of the server's memory at once.
constexpr std::size_t kLargestPiece = std::size_t{1} << 20;

// The most bytes one property change may carry on this server; larger texts
// go in pieces of this size.
std::size_t pieceSize(::Display* d) {
    long units = XExtendedMaxRequestSize(d);
    if (units <= 0)
        units = XMaxRequestSize(d);
    return std::min(kLargestPiece, static_cast<std::size_t>(units) * 4 - kRequestHeader);
}

// The longest the clipboard keeps the driver thread at a time.
constexpr auto kLongestTurn = std::chrono::milliseconds(20);

// A question for a selection's owner waiting for its turn: one at a time
// uses our window's property.
struct Request {
    Atom selection;
    std::vector<Atom> targets;
    std::vector<Atom> types;            // those the answer may have
    std::function<void(Property)> done; // type None: no value
};

} // namespace

struct X11Clipboard::State {
    State(::Display* d, Window w)
        : display(d), window(w), atoms(SelectionAtoms::intern(d)), source(d, atoms, pieceSize(d)) {}
    ~State() {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    // The texts of ours, by selection.
    std::shared_ptr<const std::string>& owned(Atom selection) {
        return selection == XA_PRIMARY ? ownedPrimary : ownedClipboard;
    }
    // The text, when the selection is ours.
    const std::string* ownText(Atom selection) {
        const auto& text = owned(selection);
        if (!text || XGetSelectionOwner(display, selection) != window)
            return nullptr;
        return text.get();
    }
    void setText(Atom selection, std::string utf8);
    void readText(Atom selection, sdl::Selection::TextAnswer answer);
    void hasText(Atom selection, sdl::Selection::BoolAnswer answer);
    void ask(Request r);
    void startNext(Clock::time_point now);
    void finishFetch();
    void dispatch(const XEvent& e, Clock::time_point now);

    ::Display* display;
    Window window;
    SelectionAtoms atoms;
    SelectionSource source;
    std::shared_ptr<const std::string> ownedClipboard;
    std::shared_ptr<const std::string> ownedPrimary;
    std::deque<Request> waiting;
    std::optional<SelectionFetch> fetch;
    Atom fetchSelection = None;
    std::function<void(Property)> fetchDone;
};

std::unique_ptr<X11Clipboard> X11Clipboard::open() {
    ::Display* d = XOpenDisplay(nullptr);
    if (!d)
        return nullptr;
    // Never mapped: it only owns the clipboard and receives what we asked for.
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, w, PropertyChangeMask);
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::make_unique<State>(d, w)));
}

// One of the two selections, as the driver's display sees it.
class X11Clipboard::Served final : public sdl::Selection {
public:
    Served(State& state, Atom selection) : state_(state), selection_(selection) {}
    void setText(std::string utf8) override { state_.setText(selection_, std::move(utf8)); }
    void readText(TextAnswer answer) override { state_.readText(selection_, std::move(answer)); }
    void hasText(BoolAnswer answer) override { state_.hasText(selection_, std::move(answer)); }

private:
    State& state_;
    Atom selection_;
};

X11Clipboard::X11Clipboard(std::unique_ptr<State> state)
    : state_(std::move(state)),
      clipboard_(std::make_unique<Served>(*state_, state_->atoms.clipboard)),
      primary_(std::make_unique<Served>(*state_, XA_PRIMARY)) {}

X11Clipboard::~X11Clipboard() = default;

sdl::Selection* X11Clipboard::selection(int which) {
    return which == QV_PRIMARY ? primary_.get() : clipboard_.get();
}

namespace {

// The selection's name in what the user is told.
std::string nameOf(Atom selection) {
    return selection == XA_PRIMARY ? "the primary selection" : "the clipboard";
}

std::string prefixOf(Atom selection) {
    return selection == XA_PRIMARY ? "primary selection: " : "clipboard: ";
}

} // namespace

int X11Clipboard::connection() const {
    return ConnectionNumber(state_->display);
}

void X11Clipboard::State::setText(Atom selection, std::string utf8) {
    auto& text = owned(selection);
    text = std::make_shared<const std::string>(std::move(utf8));
    source.setText(selection, text);
    XSetSelectionOwner(display, selection, window, CurrentTime);
    if (XGetSelectionOwner(display, selection) != window) {
        sdl::logLine(prefixOf(selection) + "the desktop did not give us " + nameOf(selection) +
                     "; other programs still see what it held before");
        text.reset();
        source.setText(selection, nullptr);
    }
}

void X11Clipboard::State::readText(Atom selection, sdl::Selection::TextAnswer answer) {
    if (const std::string* own = ownText(selection)) {
        answer(own->empty() ? std::nullopt : std::optional<std::string>(*own));
        return;
    }
    ask({selection,
         {atoms.utf8, XA_STRING},
         {atoms.utf8, XA_STRING, atoms.text},
         [answer = std::move(answer)](Property p) {
             if (p.type == None || p.bytes.empty())
                 answer(std::nullopt);
             else if (p.type == XA_STRING)
                 answer(utf8FromLatin1(p.bytes));
             else
                 answer(std::move(p.bytes));
         }});
}

void X11Clipboard::State::hasText(Atom selection, sdl::Selection::BoolAnswer answer) {
    if (const std::string* own = ownText(selection)) {
        answer(!own->empty());
        return;
    }
    Atom forms[] = {atoms.utf8, XA_STRING, atoms.text};
    ask({selection,
         {atoms.targets},
         {XA_ATOM, atoms.targets},
         [answer = std::move(answer), forms](Property p) {
             bool text = false;
             if (p.type == XA_ATOM && p.format == 32) {
                 for (std::size_t i = 0; i < p.elements(); ++i) {
                     long a;
                     std::memcpy(&a, p.bytes.data() + i * sizeof a, sizeof a);
                     text = text || std::find(std::begin(forms), std::end(forms),
                                              static_cast<Atom>(a)) != std::end(forms);
                 }
             }
             answer(text);
         }});
}

void X11Clipboard::State::ask(Request r) {
    waiting.push_back(std::move(r));
    startNext(Clock::now());
}

void X11Clipboard::State::startNext(Clock::time_point now) {
    while (!fetch && !waiting.empty()) {
        Request r = std::move(waiting.front());
        waiting.pop_front();
        Window owner = XGetSelectionOwner(display, r.selection);
        if (owner == None) {
            r.done(Property{}); // an empty selection
            continue;
        }
        if (owner == window) {
            r.done(source.convert(r.selection, r.targets.front()).value_or(Property{}));
            continue;
        }
        fetch.emplace(display, atoms, r.selection, nameOf(r.selection), window,
                      std::move(r.targets), std::move(r.types), kLargestText, now);
        fetchSelection = r.selection;
        fetchDone = std::move(r.done);
    }
}

void X11Clipboard::State::finishFetch() {
    if (!fetch->failure().empty())
        sdl::logLine(prefixOf(fetchSelection) + fetch->failure());
    Property value = fetch->takeValue();
    auto done = std::move(fetchDone);
    fetch.reset();
    done(std::move(value));
}

void X11Clipboard::State::dispatch(const XEvent& e, Clock::time_point now) {
    switch (e.type) {
    case SelectionRequest:
        source.answer(e.xselectionrequest, now);
        break;
    case SelectionClear:
        // A clear may be older than our latest taking of the selection.
        if (Atom selection = e.xselectionclear.selection;
            (selection == atoms.clipboard || selection == XA_PRIMARY) &&
            XGetSelectionOwner(display, selection) != window) {
            owned(selection).reset();
            source.setText(selection, nullptr);
        }
        break;
    case SelectionNotify:
        if (fetch && e.xselection.requestor == window && fetch->notified(e.xselection, now))
            finishFetch();
        break;
    case PropertyNotify:
        if (e.xproperty.window == window) {
            if (fetch && fetch->propertyChanged(e.xproperty, now))
                finishFetch();
        } else if (e.xproperty.state == PropertyDelete) {
            source.propertyDeleted(e.xproperty.window, e.xproperty.atom, now);
        }
        break;
    case DestroyNotify:
        source.windowDestroyed(e.xdestroywindow.window);
        break;
    default:
        break;
    }
}

int X11Clipboard::service() {
    State& s = *state_;
    const auto start = Clock::now();
    Clock::time_point now;
    std::optional<Clock::time_point> next;
    for (;;) {
        // Taken anew each turn: a long stream of pieces must not age the deadlines.
        now = Clock::now();
        while (XEventsQueued(s.display, QueuedAlready) > 0) {
            XEvent e;
            XNextEvent(s.display, &e);
            s.dispatch(e, now);
        }
        if (s.fetch && s.fetch->expired(now))
            s.finishFetch();
        s.startNext(now);
        next = s.source.expire(now);
        // Sends what was asked for and reads what came meanwhile: nothing may
        // wait unseen in Xlib's queue while the thread sleeps on the connection.
        if (XPending(s.display) == 0)
            break;
        // Windows and commands get their turn in a long transfer; what is
        // queued is handled right after them.
        if (Clock::now() - start >= kLongestTurn)
            return 0;
    }
    if (s.fetch)
        next = next ? std::min(*next, s.fetch->deadline()) : s.fetch->deadline();
    if (!next)
        return -1;
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
    return static_cast<int>(std::max<decltype(ms)>(ms, 0));
}

} // namespace host::x11
