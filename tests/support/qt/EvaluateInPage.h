#pragma once

#include <QString>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

#include <memory>
#include <utility>

// Runs `script` in the page and waits for its value; an invalid value when
// none came within `timeoutMs`.
inline QVariant EvaluateInPage(QWebEnginePage* page, const QString& script, int timeoutMs)
{
    // Shared, so that an answer arriving after a timeout writes nowhere harmful.
    auto answer = std::make_shared<std::pair<bool, QVariant>>();
    page->runJavaScript(script, [answer](const QVariant& value) { *answer = {true, value}; });
    if (!QTest::qWaitFor([&] { return answer->first; }, timeoutMs))
        return {};
    return answer->second;
}
