#pragma once

#include <QGuiApplication>
#include <QLatin1String>

// The video library draws into X11 windows only. On any other display the
// video surfaces stay plain widgets, painted with the pictures the library
// hands over (a native child there would be a sub-surface of its own,
// placed apart from the window's drawing).
inline bool VideoDrawsIntoNativeWindows()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}
