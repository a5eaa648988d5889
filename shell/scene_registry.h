#pragma once
// Every screen of the app, registered with the scene manager under its module name.

namespace shell {

class App;

void registerScenes(App& app);

// Each area registers its own screens; a later registration of a name replaces an earlier.
void registerShellScenes(App& app);     // home scene, section menus, Spell menus
void registerStandInScenes(App& app);   // activities not built yet: background and menu button
void registerIdentifyScenes(App& app);  // the match games
void registerSpellScenes(App& app);     // spelling and counting (games/spell)
void registerWriteScenes(App& app);     // letter and word tracing (activities/write)
void registerTraceScenes(App& app);     // the trace scene and colour choosers (activities/trace)
void registerPaintScenes(App& app);     // paint, magic paint, puzzle (activities/paint)
void registerVideoScenes(App& app);     // the video listing (videos/)

}  // namespace shell
