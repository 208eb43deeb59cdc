#pragma once

#include "library/ScanRecordings.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// A folder scan on a thread of its own, so that the window keeps repainting
// and answering while a large card or disk is read. The result comes back on
// the window's thread by a queued call; a cancelled scan's never does.
class CFolderScan : public QObject {
    Q_OBJECT

public:
    using Finished = std::function<void(ScanResult)>;

    CFolderScan() = default;
    // Stops a running scan and waits for its thread.
    ~CFolderScan() override;

    // Starts scanning `folder`, cancelling a scan still running.
    void Start(const std::string& folder, Finished finished);
    // The running scan stops at its next file and `finished` is not called.
    void Cancel();
    bool IsRunning() const { return m_running; }
    // The files examined so far by the running scan.
    int Examined() const { return m_examined.load(); }

private:
    void Deliver(unsigned run, ScanResult result);

    Finished m_finished;
    bool m_running = false;
    // Tells the result of the current scan from that of a cancelled one.
    unsigned m_run = 0;
    std::atomic<int> m_examined{0};
    // Last, so that the thread ends before the members it uses go.
    std::jthread m_thread;
};
