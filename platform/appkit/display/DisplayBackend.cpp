/*
 * Holds the one display backend of the process and chooses it lazily. The first call of current()
 * tries the display library if the environment asks for a display, and falls back to the headless
 * backend, so it always has one to return. existing() only looks and may answer null.
 */
#include "appkit/display/DisplayBackend.h"

#include "appkit/Application.h"
#include "appkit/display/DisplayLibrary.h"
#include "appkit/display/HeadlessDisplay.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"

#include <cstdlib>

namespace ns {

namespace {

// Never destroyed: windows may still tell it of their end while the process exits.
std::unique_ptr<DisplayBackend>& slot() {
    static auto* backend = [] {
        // The reset empties the holder but keeps the holder itself, so the next current() chooses
        // again.
        addProcessReset([] { slot().reset(); });
        return new std::unique_ptr<DisplayBackend>;
    }();
    return *backend;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

DisplayBackend::~DisplayBackend() = default;

bool DisplayBackend::environmentWantsDisplay() {
    return !isSet("QUIVERA_HEADLESS") && (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"));
}

DisplayBackend& DisplayBackend::current() {
    auto& backend = slot();
    if (!backend) {
        if (environmentWantsDisplay()) {
            std::string error;
            backend = openDisplayFromLibrary(&error);
            if (!backend) Log("Display: %@; running without windows on screen", error);
        }
        if (!backend) backend = std::make_unique<HeadlessDisplay>();
    }
    return *backend;
}

DisplayBackend* DisplayBackend::existing() { return slot().get(); }

void DisplayBackend::install(std::unique_ptr<DisplayBackend> backend) {
    slot() = std::move(backend);
    // An application that already exists is attached here at once; current() attaches nothing
    // itself.
    if (Application* app = Application::existing(); app && slot()) slot()->attach(*app);
}

} // namespace ns
