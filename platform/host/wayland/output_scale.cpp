/*
 * Asks the compositor for the scale of its outputs and returns the largest, over a private event
 * queue that lives for one call. The registry listener binds the outputs, and the output listener
 * folds their scales into one maximum. Both write to a struct on the stack of outputScale(), so
 * the proxies must be gone before it returns.
 */
#include "host/wayland/output_scale.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace host::wayland {

namespace {

struct Outputs {
    std::vector<wl_output*> bound;
    int scale = 1;
};

// libwayland aborts on an event whose handler is null, so the events of no interest here get empty
// ones.
const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                   const char*, int32_t) {},
    .mode = [](void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {},
    .done = [](void*, wl_output*) {},
    .scale =
        [](void* data, wl_output*, int32_t factor) {
            auto* outputs = static_cast<Outputs*>(data);
            // Starting from 1, outputs that report 1 and 2 give 2, in whichever order they answer.
            outputs->scale = std::max(outputs->scale, static_cast<int>(factor));
        },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, uint32_t name, const char* interface,
           uint32_t version) {
            // Version 3, for its release: an output of ours left with the
            // compositor would be named in the surface events SDL handles
            // as if the output were its own.
            if (std::strcmp(interface, wl_output_interface.name) != 0 || version < 3)
                return;
            auto* outputs = static_cast<Outputs*>(data);
            auto* output =
                static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 3));
            wl_output_add_listener(output, &kOutputListener, outputs);
            outputs->bound.push_back(output);
        },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

} // namespace

double outputScale(wl_display* display) {
    if (!display)
        return 1.0;
    wl_event_queue* queue = wl_display_create_queue(display);
    // Setting the queue on a wrapper leaves the display's own queue alone. The registry made from
    // the wrapper, and the outputs bound through that registry, inherit the private queue.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    Outputs outputs;
    wl_registry_add_listener(registry, &kRegistryListener, &outputs);
    // The first round trip lists the outputs, the second brings their scale.
    wl_display_roundtrip_queue(display, queue);
    wl_display_roundtrip_queue(display, queue);
    for (wl_output* output : outputs.bound)
        wl_output_release(output);
    // The proxies attached to the queue go before the queue itself.
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    wl_event_queue_destroy(queue);
    return outputs.scale;
}

} // namespace host::wayland
