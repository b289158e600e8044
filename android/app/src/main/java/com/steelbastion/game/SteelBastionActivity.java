package com.steelbastion.game;

import org.libsdl.app.SDLActivity;

/**
 * Steel Bastion's activity: SDL's own, loading the game's shared library
 * (libmain.so, built from jni/CMakeLists.txt) after the SDL libraries it links.
 *
 * The back key reaches the game as its Escape key (it asks to leave) because
 * the game sets SDL_HINT_ANDROID_TRAP_BACK_BUTTON before it opens its window;
 * SDLActivity then keeps the key from closing the activity. Saving on entering
 * the background and rebuilding textures after a device reset happen in the
 * game's SDL event handling.
 */
public class SteelBastionActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] { "SDL2", "SDL2_mixer", "SDL2_ttf", "main" };
    }
}
