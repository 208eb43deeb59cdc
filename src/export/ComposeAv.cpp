/*
 * Small helpers that turn FFmpeg failures into exceptions: negative codes throw runtime_error, and
 * failed frame or packet allocations throw bad_alloc.
 */
#include "export/ComposeAv.h"

#include <new>
#include <stdexcept>

void ThrowOnAvError(int code, const std::string& what)
{
    if (code < 0)
        throw std::runtime_error(what + ": " + AvErrorText(code));
}

AvFrame NewFrame()
{
    AvFrame frame(av_frame_alloc());
    if (!frame)
        throw std::bad_alloc();
    return frame;
}

Packet NewPacket()
{
    Packet packet(av_packet_alloc());
    if (!packet)
        throw std::bad_alloc();
    return packet;
}
