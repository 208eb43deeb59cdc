/*
 * A web page that opens no dialogs of its own: alerts do nothing, confirms and prompts return
 * false, console messages vanish, file choosers give an empty list, and only qrc URLs may load.
 */
#include "map/CSilentMapPage.h"

#include <QUrl>

CSilentMapPage::CSilentMapPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
}

void CSilentMapPage::javaScriptAlert(const QUrl&, const QString&) {}

bool CSilentMapPage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool CSilentMapPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

void CSilentMapPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) {}

QStringList CSilentMapPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}

// A link to http or a dropped file is refused, keeping the map page in place.
bool CSilentMapPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    return url.scheme() == QLatin1String("qrc");
}
