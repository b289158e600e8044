// The browser page's side of the backend: the page owns the main loop, and
// the preference store lives in an IndexedDB-backed folder that is read back
// before the game starts and copied out after every write, so a reload keeps
// the settings and the progress. Only built by emscripten.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <functional>
#include <utility>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

// EM_ASM's JavaScript names the call's arguments $0, $1, ...: a '$' in an
// identifier, which -Wpedantic reports in C++.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace engine::sdl {

namespace {

struct WebLoop {
    std::function<bool(int&)> init;
    std::function<bool()> frame;
    std::function<int()> finish;
    bool started = false;
};

void stop(int status) {
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.steelExited) Module.steelExited($0); }, status);
}

void step(void* arg) {
    auto* loop = static_cast<WebLoop*>(arg);
    if (!loop->started) {
        if (!EM_ASM_INT({ return Module.steelPrefsReady ? 1 : 0; })) return;
        loop->started = true;
        PrefStore::instance().setAfterWrite([] { EM_ASM({ Module.steelSyncPrefs(); }); });
        int status = 0;
        if (!loop->init(status)) {
            stop(status);
            return;
        }
        EM_ASM({ if (Module.steelStarted) Module.steelStarted(); });
    }
    if (!loop->frame()) stop(loop->finish());
}

} // namespace

int hostLoop(std::function<bool(int&)> init, std::function<bool()> frame, std::function<int()> finish) {
    EM_ASM(
        {
            var dir = UTF8ToString($0);
            Module.steelFS = FS;
            Module.steelPrefsReady = false;
            try {
                FS.mkdir(dir);
            } catch (e) {
            }
            FS.mount(IDBFS, {}, dir);
            FS.syncfs(true, function(err) {
                if (err) console.error('prefs: the stored preferences could not be read: ' + err);
                Module.steelPrefsReady = true;
            });
            // One copy to IndexedDB at a time; a write during a copy is copied
            // again after it, so the last write always lands.
            var busy = false;
            var again = false;
            Module.steelPrefsSynced = 0;
            Module.steelSyncPrefs = function() {
                if (busy) {
                    again = true;
                    return;
                }
                busy = true;
                FS.syncfs(false, function(err) {
                    busy = false;
                    if (err) console.error('prefs: the preferences could not be stored: ' + err);
                    else Module.steelPrefsSynced++;
                    if (again) {
                        again = false;
                        Module.steelSyncPrefs();
                    }
                });
            };
        },
        kWebPrefsDir);
    // Lives as long as the page.
    auto* loop = new WebLoop{std::move(init), std::move(frame), std::move(finish)};
    emscripten_set_main_loop_arg(step, loop, 0, 1);
    return 0;
}

} // namespace engine::sdl
#endif
