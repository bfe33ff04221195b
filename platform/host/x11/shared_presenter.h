// Windows shown straight from the window system's surfaces where these lie in
// memory shared with the X server (MIT-SHM): the server copies the changed
// areas from them, and the program keeps no frame buffer beside them. The
// window system's threads present over a connection of the driver's own.
#pragma once

#include "host/sdl/desktop_layer.h"
#include "host/x11/screens_ahead.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace host::x11 {

class SharedPresenter;

// One host window's X window, once the driver thread has made it.
class SharedTarget final : public sdl::DirectTarget {
public:
    explicit SharedTarget(SharedPresenter& presenter) : presenter_(presenter) {}

    bool attach(SDL_Window* window, bool& pictureMissed) override;
    bool present(const QvPixels& picture, const std::vector<gfx::Rect>& areas) override;
    void forget() override;

private:
    friend class SharedPresenter;
    // The window exists (0: it is not shown from shared memory after all,
    // and presents copy). True when a picture came before, which should then
    // be presented again.
    bool setWindow(unsigned long xWindow);

    SharedPresenter& presenter_;
    std::mutex lock_;
    unsigned long window_ = 0;
    bool missed_ = false;
    bool declined_ = false;
    bool gone_ = false;
};

class SharedPresenter final : public sdl::DirectPresenter {
public:
    // Over the given connection, while no other thread uses Xlib. Nothing
    // when the display is not on this machine, or cannot read the program's
    // shared memory, or keeps pixels in another layout.
    static std::unique_ptr<SharedPresenter> open(XConnection connection);
    ~SharedPresenter() override;
    SharedPresenter(const SharedPresenter&) = delete;
    SharedPresenter& operator=(const SharedPresenter&) = delete;

    std::shared_ptr<sdl::DirectTarget> newTarget() override;

    // Driver thread, for a window just made: whether it has the display's
    // usual pixel layout, for which the presenter is made. Areas not yet
    // presented (while it grows) then show white rather than what was there.
    bool prepare(unsigned long xWindow);
    // Shows the areas of the picture once the server has them; false
    // (nothing done) when the picture is not in shared memory or the window
    // not shown this way: copy it instead.
    bool present(SharedTarget& target, const QvPixels& picture,
                 const std::vector<gfx::Rect>& areas);
    // Before the window goes: nothing more is sent to it, and everything
    // sent is done.
    void forget(SharedTarget& target);

private:
    struct Shown;
    explicit SharedPresenter(XConnection connection);
    void release(Shown& shown);

    std::mutex lock_;
    XConnection display_;
    std::map<unsigned long, std::unique_ptr<Shown>> shown_;
};

} // namespace host::x11
