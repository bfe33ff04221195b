// A display that is not there: windows exist only as records, input comes from
// tests through the same event sink a real display uses, and the clipboard
// lives in the process.
#include "host/driver.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace host {
namespace {

// A clipboard owner that takes its time, for tests: while held, reads of
// the clipboard wait.
struct ClipboardHold {
    std::mutex lock;
    std::condition_variable released;
    bool held = false;
};

ClipboardHold& clipboardHold() {
    static ClipboardHold* h = new ClipboardHold;
    return *h;
}

void waitWhileHeld() {
    ClipboardHold& h = clipboardHold();
    std::unique_lock<std::mutex> g(h.lock);
    h.released.wait(g, [&] { return !h.held; });
}

// Every show state each host window was given, from its creation (hidden)
// on, for tests: a window must never have been shown in a state it was not
// meant to be in, however briefly.
struct ShowStateRecord {
    std::mutex lock;
    std::map<HostWindowId, std::vector<ShowState>> states;
};

ShowStateRecord& showStateRecord() {
    static ShowStateRecord* r = new ShowStateRecord;
    return *r;
}

void recordShowState(HostWindowId w, ShowState s) {
    ShowStateRecord& r = showStateRecord();
    std::lock_guard<std::mutex> g(r.lock);
    r.states[w].push_back(s);
}

class HeadlessDriver final : public Driver {
public:
    HeadlessDriver() {
        if (const char* s = std::getenv("PM_SCREEN")) {
            int w = 0, h = 0;
            // Both numbers must parse and be positive before either is stored: "1280x800" is
            // taken, while "1280" or "0x800" leaves the default size whole.
            if (std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                width_ = w;
                height_ = h;
            }
        }
    }

    const char* name() const override { return "headless"; }
    void setSink(EventSink* sink) override { sink_ = sink; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    // The one screen is all there is to show on, so the largest useful window is the screen's
    // size.
    int largestWindowWidth() const override { return width_; }
    int largestWindowHeight() const override { return height_; }

    HostWindowId createWindow(const WindowOptions&) override {
        HostWindowId id;
        {
            std::lock_guard<std::mutex> g(lock_);
            id = ++lastId_;
        }
        recordShowState(id, ShowState::Hidden);
        return id;
    }
    void destroyWindow(HostWindowId) override {}
    void setTitle(HostWindowId, const std::string&) override {}
    void setIcon(HostWindowId, const std::uint32_t*, int, int) override {}
    void setGeometry(HostWindowId, int, int, int, int) override {}
    void setShowState(HostWindowId w, ShowState s) override { recordShowState(w, s); }
    void raise(HostWindowId) override {}
    void setCursor(HostWindowId, Cursor) override {}
    void setMouseCapture(bool) override {}
    void setTextInputArea(HostWindowId, int, int, int, int) override {}
    void present(HostWindowId, const gfx::Surface&, const std::vector<gfx::Rect>&) override {}

    void setClipboardText(const std::string& utf8) override {
        std::lock_guard<std::mutex> g(lock_);
        clipboard_ = utf8;
    }
    std::optional<std::string> clipboardText() override {
        waitWhileHeld();
        std::lock_guard<std::mutex> g(lock_);
        return clipboard_;
    }
    void setPrimaryText(const std::string& utf8) override {
        std::lock_guard<std::mutex> g(lock_);
        primary_ = utf8;
    }
    std::optional<std::string> primaryText() override {
        std::lock_guard<std::mutex> g(lock_);
        return primary_;
    }
    bool hasClipboardText() override {
        waitWhileHeld();
        std::lock_guard<std::mutex> g(lock_);
        return clipboard_.has_value() && !clipboard_->empty();
    }

private:
    EventSink* sink_ = nullptr;
    int width_ = 1024;
    int height_ = 768;
    std::mutex lock_;
    HostWindowId lastId_ = 0;
    std::optional<std::string> clipboard_;
    std::optional<std::string> primary_;
};

} // namespace

std::unique_ptr<Driver> createHeadlessDriver() {
    return std::make_unique<HeadlessDriver>();
}

std::vector<ShowState> headlessShowStates(HostWindowId w) {
    ShowStateRecord& r = showStateRecord();
    std::lock_guard<std::mutex> g(r.lock);
    auto found = r.states.find(w);
    return found == r.states.end() ? std::vector<ShowState>() : found->second;
}

void holdHeadlessClipboard(bool hold) {
    ClipboardHold& h = clipboardHold();
    {
        std::lock_guard<std::mutex> g(h.lock);
        h.held = hold;
    }
    h.released.notify_all();
}

} // namespace host
