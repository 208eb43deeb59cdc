/*
 * Silences the map page: alerts show nothing, confirmations and prompts answer no, console output
 * is dropped, file choosers return no files, and navigation stays on qrc pages.
 */
#include "map/CMapWebPage.h"

#include <QUrl>

CMapWebPage::CMapWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
}

void CMapWebPage::javaScriptAlert(const QUrl&, const QString&) {}

bool CMapWebPage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool CMapWebPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

void CMapWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) {}

QStringList CMapWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}

bool CMapWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    // Any other scheme, such as http or file, is refused, so only the program's own resource pages
    // load.
    return url.scheme() == QLatin1String("qrc");
}
