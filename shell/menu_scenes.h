#pragma once
// Registration of the shell's own screens, one function per scene file.

namespace shell {

class App;

void registerBackScene(App& app);      // "back"
void registerIdentifyMenu(App& app);   // "identify_menu"
void registerTraceMenu(App& app);      // "menu_page"
void registerMagicMenu(App& app);      // "menu_magic"
void registerPuzzleMenu(App& app);     // "menu_puzzle"
void registerPaintMenu(App& app);      // "menu_paint"
void registerWriteMenu(App& app);      // "menu_write"
void registerWriteWordMenu(App& app);  // "menu_writeword"
void registerSpellTypeMenu(App& app);  // "spellTypeMenu"
void registerSpellMenu(App& app);      // "spell_menu"

}  // namespace shell
