#pragma once

#include <QMetaObject>
#include <QTimer>

// Does what `timer` does when it runs out, without waiting for it. A
// single-shot timer is no longer active by then, as when Qt fires it.
inline void ExpireTimer(const QTimer& timer)
{
    auto& expiring = const_cast<QTimer&>(timer);
    if (expiring.isSingleShot())
        expiring.stop();
    QMetaObject::invokeMethod(&expiring, "timeout");
}
