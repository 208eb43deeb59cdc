#pragma once

// Feedback during a folder scan that Load runs on the caller's thread, which
// it blocks: the number of files examined so far, repainted before returning.
class IScanCounter {
public:
    virtual ~IScanCounter() = default;

    virtual void ShowCount(int count) = 0;
};
