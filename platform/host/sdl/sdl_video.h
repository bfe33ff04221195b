// SDL's video subsystem, set up for a window system that lives inside a
// program: the program keeps its own signal handling, screen saver and
// life time.
#pragma once

namespace host::sdl {

class SdlVideo {
public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool ok() const { return ok_; }

private:
    bool initialised_ = false;
    bool ok_ = false;
};

} // namespace host::sdl
