/*
 * Runs ScanRecordings on a jthread and returns its result to the object's thread through a queued
 * invokeMethod. Each Start raises m_run, and Deliver drops a result whose run number is stale or
 * that arrives after Cancel, so only the latest uncancelled scan reaches its callback. The worker
 * raises the atomic m_examined for the window to poll.
 */
#include "app/CFolderScan.h"

#include <QMetaObject>

CFolderScan::~CFolderScan() { Cancel(); }

void CFolderScan::Start(const std::string& folder, Finished finished)
{
    Cancel();
    // A thread still stopping is waited for: it is at most one file away
    // from its end.
    m_thread = {};
    m_finished = std::move(finished);
    m_running = true;
    m_examined = 0;
    const unsigned run = ++m_run;
    m_thread = std::jthread([this, folder, run](std::stop_token stop) {
        ScanResult result = ScanRecordings(folder, {}, stop, [this](int examinedBefore) { m_examined = examinedBefore + 1; });
        QMetaObject::invokeMethod(
            this, [this, run, result = std::move(result)]() mutable { Deliver(run, std::move(result)); },
            Qt::QueuedConnection);
    });
}

void CFolderScan::Cancel()
{
    m_thread.request_stop();
    m_running = false;
}

void CFolderScan::Deliver(unsigned run, ScanResult result)
{
    // After Start gives run 1 and a second Start gives run 2, run 1's late result fails run !=
    // m_run and is dropped.
    if (run != m_run || !m_running)
        return;
    m_running = false;
    // Moved out first, so the callback may call Start again without replacing the function it is
    // running in.
    const Finished finished = std::move(m_finished);
    finished(std::move(result));
}
