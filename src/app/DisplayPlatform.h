#pragma once

// Picks the window system before the application object is made. On a
// Wayland session with XWayland running, X11 through XWayland: there the
// video library draws into the panels itself, as it does on an X11 desktop.
// A platform the user chose (QT_QPA_PLATFORM) is kept.
void ChooseDisplayPlatform();
